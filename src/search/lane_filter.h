// The block filter's vector kernel, written once for every lane count: each
// lane takes its own list of four and works out all 18 lists of three below
// it and their 27 final values, as the scalar filter does one list at a
// time. The arithmetic wraps like the search's. Included only by the files
// that compile it for a lane count (block_filter.cc for four lanes, and the
// AVX2 and AVX-512 files, each inside a function built for its instruction
// set, where these always-inline pieces are expanded).
#pragma once

#include <cstdint>
#include <utility>

#include "search/block_filter.h"
#include "shared/pairs.h"

namespace velundra::lanes {

// W lanes of 32 bits: the unsigned form holds the values, the signed one the
// results of comparisons (all bits set where they hold).
template <int W>
struct Vec {
  using U [[gnu::vector_size(4 * W)]] = std::uint32_t;
  using S [[gnu::vector_size(4 * W)]] = std::int32_t;
};

// |x - y| of the wrapped difference. The signed form is the one compilers
// turn into one instruction where there is one (AVX2, AVX-512, NEON); SSE2
// has none and takes the sign's mask.
template <typename U, typename S>
[[gnu::always_inline]] inline U absdiff(U x, U y) {
  const S d = reinterpret_cast<S>(x - y);
  if constexpr (sizeof(U) == 16) {
    const S neg = d < 0;  // all bits set where d is negative
    return reinterpret_cast<U>((d ^ neg) - neg);
  } else {
    return reinterpret_cast<U>(d < 0 ? -d : d);
  }
}

// What the lists of three of one pair share: the untouched values b and c,
// their three combinations and the target less each.
template <typename U>
struct Rest {
  U b, c, b_plus_c, b_diff_c, b_times_c, t_minus_b, t_minus_c;
};

// Whether the last step from x and y reaches t: x + y, |x - y| or x * y.
template <typename U, typename S>
[[gnu::always_inline]] inline S last_step_hits(U x, U y, U t_minus_y, U t) {
  return (x == t_minus_y) | (absdiff<U, S>(x, y) == t) | (x * y == t);
}

// Whether the list (a, b, c) reaches t in its last two steps, in all nine
// ways of taking the first of them.
template <typename U, typename S>
[[gnu::always_inline]] inline S list_hits(U a, const Rest<U>& r, U t) {
  const U t_minus_a = t - a;
  return last_step_hits<U, S>(a + r.b, r.c, r.t_minus_c, t) |
         last_step_hits<U, S>(absdiff<U, S>(a, r.b), r.c, r.t_minus_c, t) |
         last_step_hits<U, S>(a * r.b, r.c, r.t_minus_c, t) |
         last_step_hits<U, S>(a + r.c, r.b, r.t_minus_b, t) |
         last_step_hits<U, S>(absdiff<U, S>(a, r.c), r.b, r.t_minus_b, t) |
         last_step_hits<U, S>(a * r.c, r.b, r.t_minus_b, t) |
         last_step_hits<U, S>(r.b_plus_c, a, t_minus_a, t) |
         last_step_hits<U, S>(r.b_diff_c, a, t_minus_a, t) |
         last_step_hits<U, S>(r.b_times_c, a, t_minus_a, t);
}

// The three lists of three of pair P of the list of four x: bits 3P, 3P + 1
// and 3P + 2 of each lane's result.
template <typename U, typename S, int P>
[[gnu::always_inline]] inline U pair_hits(const U (&x)[4], U t) {
  constexpr PositionPair pair = kPairs<4>[P];
  // The two positions the pair leaves untouched, in their order.
  constexpr int u = pair.i == 0 ? (pair.j == 1 ? 2 : 1) : 0;
  constexpr int w = 6 - pair.i - pair.j - u;
  const U b = x[u], c = x[w];
  const Rest<U> r = {b, c, b + c, absdiff<U, S>(b, c), b * c, t - b, t - c};
  const U i = x[pair.i], j = x[pair.j];
  const U sum = reinterpret_cast<U>(list_hits<U, S>(i + j, r, t));
  const U diff = reinterpret_cast<U>(list_hits<U, S>(absdiff<U, S>(i, j), r, t));
  const U prod = reinterpret_cast<U>(list_hits<U, S>(i * j, r, t));
  return (sum & (1u << (3 * P))) | (diff & (2u << (3 * P))) | (prod & (4u << (3 * P)));
}

template <typename U, typename S, int... P>
[[gnu::always_inline]] inline U all_pairs_hits(const U (&x)[4], U t,
                                               std::integer_sequence<int, P...>) {
  return (pair_hits<U, S, P>(x, t) | ...);
}

// The hits of the W lists of four that start at lane `first` of `lists`.
template <int W>
[[gnu::always_inline]] inline void hits_of_lanes(const ListsOfFour& lists, int first,
                                                 std::int32_t target, std::uint32_t* hits) {
  using U = typename Vec<W>::U;
  using S = typename Vec<W>::S;
  U x[4];
  for (int k = 0; k < 4; ++k) __builtin_memcpy(&x[k], &lists.v[k][first], sizeof(U));
  const U t = U{} + static_cast<std::uint32_t>(target);
  const U found = all_pairs_hits<U, S>(
      x, t, std::make_integer_sequence<int, static_cast<int>(pair_count(4))>{});
  __builtin_memcpy(hits + first, &found, sizeof found);
}

// Every list of `lists`, W lanes at a time.
template <int W>
[[gnu::always_inline]] inline void hits_of_lists(const ListsOfFour& lists, std::int32_t target,
                                                 std::uint32_t (&hits)[kListsOfFour]) {
  static_assert(kListsOfFour % W == 0);
  for (int first = 0; first < kListsOfFour; first += W)
    hits_of_lanes<W>(lists, first, target, hits);
}

}  // namespace velundra::lanes
