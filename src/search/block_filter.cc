#include "search/block_filter.h"

#include "search/filter_forms.h"
#include "shared/arith.h"
#include "shared/pairs.h"

namespace velundra {

std::uint32_t level3_hits_scalar(const std::int32_t (&v)[4], std::int32_t target) {
  std::uint32_t mask = 0;
  int k = 0;
  for (const PositionPair p4 : kPairs<4>) {
    for (int o4 = 0; o4 < 3; ++o4, ++k) {
      std::int32_t three[3] = {};
      next_list(v, p4, apply_op(o4, v[p4.i], v[p4.j]), three);
      for (const PositionPair p3 : kPairs<3>) {
        for (int o3 = 0; o3 < 3; ++o3) {
          std::int32_t two[2] = {};
          next_list(three, p3, apply_op(o3, three[p3.i], three[p3.j]), two);
          if (sum32(two[0], two[1]) == target || absdiff32(two[0], two[1]) == target ||
              prod32(two[0], two[1]) == target)
            mask |= 1u << k;
        }
      }
    }
  }
  return mask;
}

#if defined(__clang__) || (defined(__GNUC__) && __GNUC__ >= 12)  // __builtin_shufflevector

namespace {

// Four 32-bit lanes: SSE2 on x86-64, NEON on ARM, plain code elsewhere. The
// arithmetic wraps like the search's.
using u32x4 [[gnu::vector_size(16)]] = std::uint32_t;
using i32x4 [[gnu::vector_size(16)]] = std::int32_t;

inline u32x4 absdiff(u32x4 x, u32x4 y) {
  const u32x4 d = x - y;
  const auto sign = reinterpret_cast<u32x4>(reinterpret_cast<i32x4>(d) >> 31);
  return (d ^ sign) - sign;
}

// What the lists of one vector share: the untouched values b and c, their
// three combinations and the target less each.
struct Rest {
  u32x4 b, c, b_plus_c, b_diff_c, b_times_c, t_minus_b, t_minus_c;
};

Rest rest_of(u32x4 b, u32x4 c, u32x4 t) {
  return {b, c, b + c, absdiff(b, c), b * c, t - b, t - c};
}

// Whether the last step from x and y reaches t: x + y, |x - y| or x * y.
inline i32x4 last_step_hits(u32x4 x, u32x4 y, u32x4 t_minus_y, u32x4 t) {
  return (x == t_minus_y) | (absdiff(x, y) == t) | (x * y == t);
}

// Whether the list (a, b, c) reaches t in its last two steps, in all nine
// ways of taking the first of them.
inline i32x4 list_hits(u32x4 a, const Rest& r, u32x4 t) {
  const u32x4 t_minus_a = t - a;
  return last_step_hits(a + r.b, r.c, r.t_minus_c, t) |
         last_step_hits(absdiff(a, r.b), r.c, r.t_minus_c, t) |
         last_step_hits(a * r.b, r.c, r.t_minus_c, t) |
         last_step_hits(a + r.c, r.b, r.t_minus_b, t) |
         last_step_hits(absdiff(a, r.c), r.b, r.t_minus_b, t) |
         last_step_hits(a * r.c, r.b, r.t_minus_b, t) |
         last_step_hits(r.b_plus_c, a, t_minus_a, t) | last_step_hits(r.b_diff_c, a, t_minus_a, t) |
         last_step_hits(r.b_times_c, a, t_minus_a, t);
}

inline std::uint32_t lane_bits(i32x4 f) {
  return (static_cast<std::uint32_t>(f[0]) & 1u) | (static_cast<std::uint32_t>(f[1]) & 2u) |
         (static_cast<std::uint32_t>(f[2]) & 4u) | (static_cast<std::uint32_t>(f[3]) & 8u);
}

}  // namespace

std::uint32_t level3_hits_baseline(const std::int32_t (&v)[4], std::int32_t target) {
  u32x4 x;
  __builtin_memcpy(&x, v, sizeof x);
  const auto ut = static_cast<std::uint32_t>(target);
  const u32x4 t = {ut, ut, ut, ut};

  // Pairs 0 to 3, (1,2) (1,3) (1,4) (2,3), in one vector per operation.
  const u32x4 i1 = __builtin_shufflevector(x, x, 0, 0, 0, 1);
  const u32x4 j1 = __builtin_shufflevector(x, x, 1, 2, 3, 2);
  const Rest r1 = rest_of(__builtin_shufflevector(x, x, 2, 1, 1, 0),
                          __builtin_shufflevector(x, x, 3, 3, 2, 3), t);
  const i32x4 f_sum = list_hits(i1 + j1, r1, t);
  const i32x4 f_diff = list_hits(absdiff(i1, j1), r1, t);
  const i32x4 f_prod = list_hits(i1 * j1, r1, t);

  // Pairs 4 and 5, (2,4) (3,4), twice over: their sums and differences fill
  // one vector, their products half of another.
  const u32x4 i2 = __builtin_shufflevector(x, x, 1, 2, 1, 2);
  const u32x4 j2 = __builtin_shufflevector(x, x, 3, 3, 3, 3);
  const Rest r2 = rest_of(__builtin_shufflevector(x, x, 0, 0, 0, 0),
                          __builtin_shufflevector(x, x, 2, 1, 2, 1), t);
  const u32x4 sum_diff = __builtin_shufflevector(i2 + j2, absdiff(i2, j2), 0, 1, 4, 5);
  const i32x4 f_sum_diff = list_hits(sum_diff, r2, t);
  const i32x4 f_prod2 = list_hits(i2 * j2, r2, t);

  const i32x4 any = f_sum | f_diff | f_prod | f_sum_diff | f_prod2;
  std::uint64_t halves[2];
  __builtin_memcpy(halves, &any, sizeof halves);
  if ((halves[0] | halves[1]) == 0) return 0;

  const std::uint32_t sd = lane_bits(f_sum_diff);
  const std::uint32_t p2 = lane_bits(f_prod2);
  return spread_pairs(lane_bits(f_sum)) | spread_pairs(lane_bits(f_diff)) << 1 |
         spread_pairs(lane_bits(f_prod)) << 2 | spread_pairs(sd & 3u) << 12 |
         spread_pairs(sd >> 2) << 13 | spread_pairs(p2 & 3u) << 14;
}

#else

std::uint32_t level3_hits_baseline(const std::int32_t (&v)[4], std::int32_t target) {
  return level3_hits_scalar(v, target);
}

#endif

namespace {

using Level3Fn = std::uint32_t (*)(const std::int32_t (&)[4], std::int32_t);

// The compiler's runtime check: the processor has AVX2 and the operating
// system keeps its registers.
bool processor_has_avx2() {
#if VELUNDRA_WIDE_FILTER
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

Level3Fn form_function(FilterForm form) {
#if VELUNDRA_WIDE_FILTER
  if (form == FilterForm::kWide) return level3_hits_wide;
#endif
  (void)form;
  return level3_hits_baseline;
}

// The four-lane form until the widest one available is chosen, once,
// before main.
FilterForm form_in_use = FilterForm::kBaseline;
Level3Fn filter = level3_hits_baseline;
[[maybe_unused]] const bool kWidestChosen = [] {
  use_filter_form(FilterForm::kWide);
  return true;
}();

}  // namespace

std::uint32_t level3_hits(const std::int32_t (&v)[4], std::int32_t target) {
  return filter(v, target);
}

bool filter_form_available(FilterForm form) {
  return form == FilterForm::kBaseline || processor_has_avx2();
}

bool use_filter_form(FilterForm form) {
  if (!filter_form_available(form)) return false;
  form_in_use = form;
  filter = form_function(form);
  return true;
}

FilterForm filter_form_in_use() { return form_in_use; }

}  // namespace velundra
