// The block filter on sixteen lanes with AVX-512, each lane its own list of
// four as in the other forms. Only this file's functions are compiled for
// AVX-512, each by its own attribute, and only called where the processor and
// the system have it. Written with the instructions themselves rather than
// the shared kernel, whose compares GCC 12 does not turn into AVX-512's.
#include "search/filter_forms.h"

#if VELUNDRA_WIDE_FILTER

#include <immintrin.h>

#include <cstddef>

#include "shared/pairs.h"

#define VELUNDRA_AVX512 \
  __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"), always_inline)) inline

namespace velundra {

namespace {

using Mask = __mmask16;

constexpr Mask kEveryLane = 0xFFFF;

// The zero-masked forms over every lane: GCC 12's plain _mm512_abs_epi32 and
// _mm512_min_epu32 start from an undefined vector and warn of it.
VELUNDRA_AVX512 __m512i absdiff(__m512i x, __m512i y) {
  return _mm512_maskz_abs_epi32(kEveryLane, _mm512_sub_epi32(x, y));
}

VELUNDRA_AVX512 __m512i min_u32(__m512i x, __m512i y) {
  return _mm512_maskz_min_epu32(kEveryLane, x, y);
}

// The tests are gathered without compares: x equals y where x ^ y is 0, and
// the unsigned minimum of such values is 0 where any of them is, so a list
// of three takes one compare for all its 27 tests. Compares into mask
// registers run on fewer ports than this plain arithmetic.
VELUNDRA_AVX512 __m512i gather(__m512i least, __m512i x, __m512i y) {
  return min_u32(least, _mm512_xor_si512(x, y));
}

// A value y that several last steps share, with what the tests against it
// compare with: x + y == t is x == t - y; for a target of 0 or more,
// |x - y| == t is x == y + t or x == y - t (wrapping alike); x * y == t is
// made as it stands.
struct Partner {
  __m512i y, t_minus_y, y_plus_t, y_minus_t;
};

VELUNDRA_AVX512 Partner partner(__m512i y, __m512i t) {
  return {y, _mm512_sub_epi32(t, y), _mm512_add_epi32(y, t), _mm512_sub_epi32(y, t)};
}

// What the tests of a list of three have found so far: the least of the
// gathered values, and the lanes whose products have all missed (products
// are compared into a mask, which spreads the work over more of the
// processor's units).
struct Found {
  __m512i least;
  Mask miss;
};

// Gathers the sum (unless kSum is false) and the difference of the last
// step from x with the partner. kNonNegative: the target is 0 or more, where
// the difference takes the two plain tests; otherwise it is made as it
// stands.
template <bool kNonNegative, bool kSum = true>
VELUNDRA_AVX512 Found sum_and_difference(Found f, __m512i x, const Partner& p, __m512i t) {
  if constexpr (kSum) f.least = gather(f.least, x, p.t_minus_y);
  if constexpr (kNonNegative) {
    f.least = gather(f.least, x, p.y_plus_t);
    f.least = gather(f.least, x, p.y_minus_t);
  } else {
    f.least = gather(f.least, absdiff(x, p.y), t);
  }
  return f;
}

VELUNDRA_AVX512 Found product(Found f, __m512i x_times_y, __m512i t) {
  f.miss = _mm512_mask_cmpneq_epi32_mask(f.miss, x_times_y, t);
  return f;
}

// All three tests of the last step from x with the partner.
template <bool kNonNegative>
VELUNDRA_AVX512 Found last_step(Found f, __m512i x, const Partner& p, __m512i t) {
  return product(sum_and_difference<kNonNegative>(f, x, p, t), _mm512_mullo_epi32(x, p.y), t);
}

// The 27 final values of the list (n, b, c), less the ones that come out
// the same several times: n + b + c three times over, n * b * c three times
// over. (n + b) * c is n * c + b * c, (n + c) * b is n * b + b * c and
// n * (b + c) is n * b + n * c: six multiplications in all, not eleven.
template <bool kNonNegative>
VELUNDRA_AVX512 Mask list_hits(__m512i n, __m512i b, __m512i c, const Partner& with_b,
                               const Partner& with_c, const Partner (&bc)[3], __m512i t) {
  const Found none = {_mm512_set1_epi32(-1), kEveryLane};  // no test made yet
  const __m512i nb = _mm512_mullo_epi32(n, b), nc = _mm512_mullo_epi32(n, c);
  const __m512i b_times_c = bc[2].y;
  // n with b, then with c.
  Found f1 = sum_and_difference<kNonNegative, false>(none, _mm512_add_epi32(n, b), with_c, t);
  f1 = product(f1, _mm512_add_epi32(nc, b_times_c), t);
  f1 = last_step<kNonNegative>(f1, absdiff(n, b), with_c, t);
  f1 = sum_and_difference<kNonNegative>(f1, nb, with_c, t);
  // n with c, then with b.
  Found f2 = sum_and_difference<kNonNegative, false>(none, _mm512_add_epi32(n, c), with_b, t);
  f2 = product(f2, _mm512_add_epi32(nb, b_times_c), t);
  f2 = last_step<kNonNegative>(f2, absdiff(n, c), with_b, t);
  f2 = sum_and_difference<kNonNegative>(f2, nc, with_b, t);
  // b with c, then with n.
  Found f3 = sum_and_difference<kNonNegative>(none, n, bc[0], t);
  f3 = product(f3, _mm512_add_epi32(nb, nc), t);
  f3 = last_step<kNonNegative>(f3, n, bc[1], t);
  f3 = last_step<kNonNegative>(f3, n, bc[2], t);
  const __m512i least = min_u32(min_u32(f1.least, f2.least), f3.least);
  return static_cast<Mask>(_mm512_cmpeq_epi32_mask(least, _mm512_setzero_si512()) |
                           ~(f1.miss & f2.miss & f3.miss));
}

VELUNDRA_AVX512 __m512i load(const ListsOfFour& lists, int k, int first) {
  return _mm512_load_si512(&lists.v[k][first]);
}

template <bool kNonNegative>
VELUNDRA_AVX512 void hits_of_lanes(const ListsOfFour& lists, int first, __m512i t,
                                   std::uint32_t* hits) {
  __m512i found = _mm512_setzero_si512();
  for (int p = 0; p < static_cast<int>(pair_count(4)); ++p) {
    const PairAndRest q = kPairsAndRests[static_cast<std::size_t>(p)];
    const __m512i i = load(lists, q.i, first), j = load(lists, q.j, first);
    const __m512i b = load(lists, q.u, first), c = load(lists, q.w, first);
    // The list of three (n, b, c) for each operation n of the pair: n with
    // b then c, n with c then b, and b with c then n.
    const Partner with_b = partner(b, t), with_c = partner(c, t);
    const Partner bc[3] = {partner(_mm512_add_epi32(b, c), t), partner(absdiff(b, c), t),
                           partner(_mm512_mullo_epi32(b, c), t)};
    const __m512i n[3] = {_mm512_add_epi32(i, j), absdiff(i, j), _mm512_mullo_epi32(i, j)};
    for (int o = 0; o < 3; ++o) {
      const Mask hit = list_hits<kNonNegative>(n[o], b, c, with_b, with_c, bc, t);
      found = _mm512_mask_or_epi32(found, hit, found, _mm512_set1_epi32(1 << (3 * p + o)));
    }
  }
  _mm512_storeu_si512(hits + first, found);
}

}  // namespace

__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"))) void level3_hits_widest(
    const ListsOfFour& lists, int count, std::int32_t target, std::uint32_t (&hits)[kListsOfFour]) {
  const __m512i t = _mm512_set1_epi32(target);
  static_assert(kVectorLanes == 16);
  for (int first = 0; first < count && first < kListsOfFour; first += 16) {
    if (target >= 0) {
      hits_of_lanes<true>(lists, first, t, hits);
    } else {
      hits_of_lanes<false>(lists, first, t, hits);
    }
  }
}

}  // namespace velundra

#endif
