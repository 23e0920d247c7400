// What the forms of the block filter share: where each list of three stands
// in their vectors, and the forms themselves.
#pragma once

#include <array>
#include <cstdint>

// The eight-lane form needs GCC or Clang on x86, which compile one function
// for AVX2 while the rest of the program stays on the baseline target.
#if !defined(VELUNDRA_BASELINE_FILTER) && (defined(__x86_64__) || defined(__i386__)) && \
    (defined(__GNUC__) || defined(__clang__))
#define VELUNDRA_WIDE_FILTER 1
#else
#define VELUNDRA_WIDE_FILTER 0
#endif

namespace velundra {

// The vector forms keep one operation's lists of three in one vector, the
// list of pair p (in the order of pairs of four values) in lane p: the pairs
// come from the list of four by fixed shuffles, the operation is one vector
// operation, and the two untouched values are the same for all three
// operations. List k of the result is pair k / 3 with operation k % 3, so
// the lane bits m of operation o go to spread_pairs(m) << o.
inline constexpr int kPairsOfFour = 6;

inline constexpr auto kSpreadPairs = [] {
  std::array<std::uint32_t, 1u << kPairsOfFour> table{};
  for (std::uint32_t m = 0; m < table.size(); ++m)
    for (int p = 0; p < kPairsOfFour; ++p)
      if ((m >> p) & 1u) table[m] |= 1u << (3 * p);
  return table;
}();

inline std::uint32_t spread_pairs(std::uint32_t lane_bits) {
  return kSpreadPairs[lane_bits & ((1u << kPairsOfFour) - 1)];
}

std::uint32_t level3_hits_baseline(const std::int32_t (&v)[4], std::int32_t target);

#if VELUNDRA_WIDE_FILTER
// Only for a processor with AVX2.
std::uint32_t level3_hits_wide(const std::int32_t (&v)[4], std::int32_t target);
#endif

}  // namespace velundra
