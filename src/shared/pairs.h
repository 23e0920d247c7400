// The order in which a level with n values in play combines its pairs of
// positions: (1,2), (1,3), ..., (1,n), (2,3), ..., (n-1,n). Both the search and
// the decoder take it from here, so they cannot disagree on a combination number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velundra {

struct PositionPair {
  int i;  // 0-based, i < j
  int j;
};

inline constexpr std::size_t pair_count(int n) { return static_cast<std::size_t>(n * (n - 1) / 2); }

template <int N>
constexpr std::array<PositionPair, pair_count(N)> make_pairs() {
  std::array<PositionPair, pair_count(N)> pairs{};
  std::size_t p = 0;
  for (int i = 0; i < N; ++i)
    for (int j = i + 1; j < N; ++j) pairs[p++] = {i, j};
  return pairs;
}

template <int N>
inline constexpr auto kPairs = make_pairs<N>();

// Calculations below one list of n values: 3, 27, 486, 14,580, 656,100.
inline constexpr int calculations_below(int n) {
  return n == 2 ? 3 : 3 * static_cast<int>(pair_count(n)) * calculations_below(n - 1);
}

inline constexpr int kCalculations = calculations_below(6);
static_assert(kCalculations == 656100);

// The positions that a pair leaves untouched, in their order.
template <int N>
constexpr std::array<int, N - 2> untouched(PositionPair pair) {
  std::array<int, N - 2> rest{};
  std::size_t k = 0;
  for (int m = 0; m < N; ++m)
    if (m != pair.i && m != pair.j) rest[k++] = m;
  return rest;
}

// The list for the next level: the new value first, then the untouched values
// in the order in which they stood.
template <int N>
constexpr void next_list(const std::int32_t (&v)[N], PositionPair pair, std::int32_t new_value,
                         std::int32_t (&out)[N - 1]) {
  out[0] = new_value;
  int k = 1;
  for (int m = 0; m < N; ++m)
    if (m != pair.i && m != pair.j) out[k++] = v[m];
}

}  // namespace velundra
