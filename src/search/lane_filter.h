// The block filter's vector kernel, written once for every lane count: each
// lane takes its own list of four and works out all 18 lists of three below
// it and their 27 final values, as the scalar filter does one list at a
// time. The arithmetic wraps like the search's. Included only by the files
// that compile it for a lane count: block_filter.cc for four lanes, and the
// AVX2 file inside its one function built for AVX2, where these
// always-inline pieces are expanded. (The AVX-512 form has its own.)
#pragma once

#include <cstddef>
#include <cstdint>

#include "search/block_filter.h"
#include "search/filter_forms.h"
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
// turn into one instruction where there is one (AVX2, NEON); its negation
// wraps for the least value as the instruction does, which the files that
// include this ask of the compiler (-fwrapv). SSE2 has no such instruction
// and takes the sign's mask, in unsigned arithmetic.
template <typename U, typename S>
[[gnu::always_inline]] inline U absdiff(U x, U y) {
  const U u = x - y;
  const S d = reinterpret_cast<S>(u);
  if constexpr (sizeof(U) == 16) {
    const U neg = reinterpret_cast<U>(d < 0);  // all bits set where d is negative
    return (u ^ neg) - neg;
  } else {
    return reinterpret_cast<U>(d < 0 ? -d : d);
  }
}

// What the lists of three of one pair share: the untouched values b and c,
// their three combinations, the target less each and, for the tests of a
// difference as two compares, each plus and less the target.
template <typename U>
struct Rest {
  U b, c, b_plus_c, b_diff_c, b_times_c, t_minus_b, t_minus_c;
  U b_plus_t, b_minus_t, c_plus_t, c_minus_t;
};

// A value y that the last steps of a list share and what they compare with.
template <typename U>
struct Partner {
  U y, t_minus_y, y_plus_t, y_minus_t;
};

// Whether the last step from x and the partner reaches t by its sum, by
// its difference (kPlusMinus: the target is 0 or more, where |x - y| == t is
// x == y + t or x == y - t, wrapping alike: two compares that cost less than
// the absolute value without SSSE3) or by its product, given.
template <typename U, typename S>
[[gnu::always_inline]] inline S sum_hits(U x, const Partner<U>& p) {
  return x == p.t_minus_y;
}

template <typename U, typename S, bool kPlusMinus>
[[gnu::always_inline]] inline S difference_hits(U x, const Partner<U>& p, U t) {
  if constexpr (kPlusMinus) {
    return (x == p.y_plus_t) | (x == p.y_minus_t);
  } else {
    return absdiff<U, S>(x, p.y) == t;
  }
}

template <typename U, typename S>
[[gnu::always_inline]] inline S product_hits(U x_times_y, U t) {
  return x_times_y == t;
}

// All three.
template <typename U, typename S, bool kPlusMinus>
[[gnu::always_inline]] inline S last_step_hits(U x, const Partner<U>& p, U t) {
  return sum_hits<U, S>(x, p) | difference_hits<U, S, kPlusMinus>(x, p, t) |
         product_hits<U, S>(x * p.y, t);
}

// Whether the list (a, b, c) reaches t in its last two steps, in all nine
// ways of taking the first of them: one test after the other into one
// result, which keeps few vectors alive at a time. The final values that
// come out the same are tested once (a + b + c and a * b * c three times
// over each), and (a + b) * c is a * c + b * c, (a + c) * b is
// a * b + b * c and a * (b + c) is a * b + a * c: six multiplications in
// all, not eleven, which SSE2 has no single instruction for.
template <typename U, typename S, bool kPlusMinus>
[[gnu::always_inline]] inline S list_hits(U a, const Rest<U>& r, U t) {
  const Partner<U> with_b = {r.b, r.t_minus_b, r.b_plus_t, r.b_minus_t};
  const Partner<U> with_c = {r.c, r.t_minus_c, r.c_plus_t, r.c_minus_t};
  const U ab = a * r.b, ac = a * r.c;
  // a with b, then with c.
  S f = difference_hits<U, S, kPlusMinus>(a + r.b, with_c, t);
  f |= product_hits<U, S>(ac + r.b_times_c, t);
  f |= last_step_hits<U, S, kPlusMinus>(absdiff<U, S>(a, r.b), with_c, t);
  f |= sum_hits<U, S>(ab, with_c) | difference_hits<U, S, kPlusMinus>(ab, with_c, t);
  // a with c, then with b.
  f |= difference_hits<U, S, kPlusMinus>(a + r.c, with_b, t);
  f |= product_hits<U, S>(ab + r.b_times_c, t);
  f |= last_step_hits<U, S, kPlusMinus>(absdiff<U, S>(a, r.c), with_b, t);
  f |= sum_hits<U, S>(ac, with_b) | difference_hits<U, S, kPlusMinus>(ac, with_b, t);
  // b with c, then with a.
  const Partner<U> with_a = {a, t - a, a + t, a - t};
  f |=
      sum_hits<U, S>(r.b_plus_c, with_a) | difference_hits<U, S, kPlusMinus>(r.b_plus_c, with_a, t);
  f |= product_hits<U, S>(ab + ac, t);
  f |= last_step_hits<U, S, kPlusMinus>(r.b_diff_c, with_a, t);
  f |= last_step_hits<U, S, kPlusMinus>(r.b_times_c, with_a, t);
  return f;
}

// The hits of the W lists of four that start at lane `first` of `lists`:
// for each pair, its three lists of three in bits 3p, 3p + 1 and 3p + 2.
// One pair at a time, its values taken from memory: the pairs run as a
// loop, so that a pair's work never mixes with another's and few vectors are
// alive at once.
template <int W, bool kPlusMinus>
[[gnu::always_inline]] inline void hits_of_lanes(const ListsOfFour& lists, int first,
                                                 std::int32_t target, std::uint32_t* hits) {
  using U = typename Vec<W>::U;
  using S = typename Vec<W>::S;
  const U t = U{} + static_cast<std::uint32_t>(target);
  U found = {};
  for (int p = 0; p < static_cast<int>(pair_count(4)); ++p) {
    const PairAndRest q = kPairsAndRests[static_cast<std::size_t>(p)];
    U b, c, i, j;
    __builtin_memcpy(&b, &lists.v[q.u][first], sizeof b);
    __builtin_memcpy(&c, &lists.v[q.w][first], sizeof c);
    __builtin_memcpy(&i, &lists.v[q.i][first], sizeof i);
    __builtin_memcpy(&j, &lists.v[q.j][first], sizeof j);
    const Rest<U> r = {b,     c,     b + c, absdiff<U, S>(b, c), b * c, t - b, t - c, b + t,
                       b - t, c + t, c - t};
    const U bit = U{} + (1u << (3 * p));
    found |= reinterpret_cast<U>(list_hits<U, S, kPlusMinus>(i + j, r, t)) & bit;
    found |=
        reinterpret_cast<U>(list_hits<U, S, kPlusMinus>(absdiff<U, S>(i, j), r, t)) & (bit << 1);
    found |= reinterpret_cast<U>(list_hits<U, S, kPlusMinus>(i * j, r, t)) & (bit << 2);
  }
  __builtin_memcpy(hits + first, &found, sizeof found);
}

// The first `count` lists of `lists`, W lanes at a time.
template <int W>
[[gnu::always_inline]] inline void hits_of_lists(const ListsOfFour& lists, int count,
                                                 std::int32_t target,
                                                 std::uint32_t (&hits)[kListsOfFour]) {
  static_assert(kVectorLanes % W == 0);
  // Four lanes are those of SSE2 (and NEON), where the difference is
  // cheaper as two compares when the target allows.
  const bool plus_minus = W == 4 && target >= 0;
  for (int first = 0; first < count && first < kListsOfFour; first += W) {
    if (plus_minus) {
      hits_of_lanes<W, true>(lists, first, target, hits);
    } else {
      hits_of_lanes<W, false>(lists, first, target, hits);
    }
  }
}

}  // namespace velundra::lanes
