// The block filter on eight lanes with AVX2. Only this file's functions are
// compiled for AVX2, each by its own attribute, and only called where the
// processor has it: the program itself stays on the baseline target.
#include "search/filter_forms.h"

#if VELUNDRA_WIDE_FILTER

#include <immintrin.h>

#define VELUNDRA_AVX2 __attribute__((target("avx2"), always_inline)) inline

namespace velundra {

namespace {

VELUNDRA_AVX2 __m256i absdiff(__m256i x, __m256i y) {
  return _mm256_abs_epi32(_mm256_sub_epi32(x, y));
}

// Whether the last step from x and y reaches t: x + y, |x - y| or x * y.
VELUNDRA_AVX2 __m256i last_step_hits(__m256i x, __m256i y, __m256i t_minus_y, __m256i t) {
  const __m256i sum = _mm256_cmpeq_epi32(x, t_minus_y);
  const __m256i diff = _mm256_cmpeq_epi32(absdiff(x, y), t);
  const __m256i prod = _mm256_cmpeq_epi32(_mm256_mullo_epi32(x, y), t);
  return _mm256_or_si256(_mm256_or_si256(sum, diff), prod);
}

// What the lists of one vector share: the untouched values b and c, their
// three combinations and the target less each.
struct Rest {
  __m256i b, c, b_plus_c, b_diff_c, b_times_c, t_minus_b, t_minus_c;
};

// Whether the list (a, b, c) reaches t in its last two steps, in all nine
// ways of taking the first of them.
VELUNDRA_AVX2 __m256i list_hits(__m256i a, const Rest& r, __m256i t) {
  const __m256i t_minus_a = _mm256_sub_epi32(t, a);
  __m256i f = last_step_hits(_mm256_add_epi32(a, r.b), r.c, r.t_minus_c, t);
  f = _mm256_or_si256(f, last_step_hits(absdiff(a, r.b), r.c, r.t_minus_c, t));
  f = _mm256_or_si256(f, last_step_hits(_mm256_mullo_epi32(a, r.b), r.c, r.t_minus_c, t));
  f = _mm256_or_si256(f, last_step_hits(_mm256_add_epi32(a, r.c), r.b, r.t_minus_b, t));
  f = _mm256_or_si256(f, last_step_hits(absdiff(a, r.c), r.b, r.t_minus_b, t));
  f = _mm256_or_si256(f, last_step_hits(_mm256_mullo_epi32(a, r.c), r.b, r.t_minus_b, t));
  f = _mm256_or_si256(f, last_step_hits(r.b_plus_c, a, t_minus_a, t));
  f = _mm256_or_si256(f, last_step_hits(r.b_diff_c, a, t_minus_a, t));
  return _mm256_or_si256(f, last_step_hits(r.b_times_c, a, t_minus_a, t));
}

VELUNDRA_AVX2 std::uint32_t lane_bits(__m256i f) {
  return static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(f)));
}

}  // namespace

__attribute__((target("avx2"))) std::uint32_t level3_hits_wide(const std::int32_t (&v)[4],
                                                               std::int32_t target) {
  const __m256i x = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)));
  const __m256i t = _mm256_set1_epi32(target);
  // Lane p holds pair p: (1,2) (1,3) (1,4) (2,3) (2,4) (3,4); lanes 6 and 7
  // repeat pair 0 and are left out of the result.
  const __m256i i = _mm256_permutevar8x32_epi32(x, _mm256_setr_epi32(0, 0, 0, 1, 1, 2, 0, 0));
  const __m256i j = _mm256_permutevar8x32_epi32(x, _mm256_setr_epi32(1, 2, 3, 2, 3, 3, 1, 1));
  const __m256i b = _mm256_permutevar8x32_epi32(x, _mm256_setr_epi32(2, 1, 1, 0, 0, 0, 2, 2));
  const __m256i c = _mm256_permutevar8x32_epi32(x, _mm256_setr_epi32(3, 3, 2, 3, 2, 1, 3, 3));
  const Rest r = {b,
                  c,
                  _mm256_add_epi32(b, c),
                  absdiff(b, c),
                  _mm256_mullo_epi32(b, c),
                  _mm256_sub_epi32(t, b),
                  _mm256_sub_epi32(t, c)};
  const __m256i f_sum = list_hits(_mm256_add_epi32(i, j), r, t);
  const __m256i f_diff = list_hits(absdiff(i, j), r, t);
  const __m256i f_prod = list_hits(_mm256_mullo_epi32(i, j), r, t);
  const __m256i any = _mm256_or_si256(_mm256_or_si256(f_sum, f_diff), f_prod);
  if (_mm256_testz_si256(any, any)) return 0;
  return spread_pairs(lane_bits(f_sum)) | spread_pairs(lane_bits(f_diff)) << 1 |
         spread_pairs(lane_bits(f_prod)) << 2;
}

}  // namespace velundra

#endif
