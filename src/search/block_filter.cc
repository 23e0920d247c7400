/*
 * Tells, for lists of four values, which first steps can still lead to the target, as one bit mask
 * per list. A scalar loop defines the result by trying every remaining step; the vector forms give
 * the same masks for many lists at once. Calls to level3_hits go through one function pointer,
 * which a static initializer sets to the widest form the processor can run and use_filter_form can
 * change later.
 */
#include "search/block_filter.h"

#include "search/filter_forms.h"
#include "shared/arith.h"
#include "shared/pairs.h"

namespace velundra {

// k counts first steps in loop order, so bit 3 * pair + operation stands for one list of three:
// pair 1 with operation 2 sets bit 5. Six pairs times three operations fill bits 0 to 17.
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
          // Two values have only one pair left, so the last step needs no loop; 3 pairs times 3
          // operations times these 3 tests make the 27.
          if (sum32(two[0], two[1]) == target || absdiff32(two[0], two[1]) == target ||
              prod32(two[0], two[1]) == target)
            mask |= 1u << k;
        }
      }
    }
  }
  return mask;
}

#if defined(__GNUC__) || defined(__clang__)  // vector types

}  // namespace velundra

#include "search/lane_filter.h"

namespace velundra {

void level3_hits_baseline(const ListsOfFour& lists, int count, std::int32_t target,
                          std::uint32_t (&hits)[kListsOfFour]) {
  lanes::hits_of_lists<4>(lists, count, target, hits);
}

#else

void level3_hits_baseline(const ListsOfFour& lists, int count, std::int32_t target,
                          std::uint32_t (&hits)[kListsOfFour]) {
  for (int n = 0; n < count && n < kListsOfFour; ++n) {
    const std::int32_t v[4] = {lists.v[0][n], lists.v[1][n], lists.v[2][n], lists.v[3][n]};
    hits[n] = level3_hits_scalar(v, target);
  }
}

#endif

namespace {

using Level3Fn = void (*)(const ListsOfFour&, int, std::int32_t, std::uint32_t (&)[kListsOfFour]);

// The compiler's runtime check: the processor has the instructions and the
// operating system keeps their registers.
bool processor_has(FilterForm form) {
#if VELUNDRA_WIDE_FILTER
  // The first call comes from a static initializer, when the processor data behind
  // __builtin_cpu_supports may not be filled in yet.
  __builtin_cpu_init();
  if (form == FilterForm::kWide) return __builtin_cpu_supports("avx2");
  if (form == FilterForm::kWidest)
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
#endif
  return form == FilterForm::kBaseline;
}

Level3Fn form_function(FilterForm form) {
#if VELUNDRA_WIDE_FILTER
  if (form == FilterForm::kWide) return level3_hits_wide;
  if (form == FilterForm::kWidest) return level3_hits_widest;
#endif
  (void)form;
  return level3_hits_baseline;
}

// The four-lane form until the widest one available is chosen, once,
// before main.
FilterForm form_in_use = FilterForm::kBaseline;
Level3Fn filter = level3_hits_baseline;
// Stands below filter and form_in_use because its initializer assigns both. If neither wider form
// is available, the baseline set above stays.
[[maybe_unused]] const bool kWidestChosen = [] {
  if (!use_filter_form(FilterForm::kWidest)) use_filter_form(FilterForm::kWide);
  return true;
}();

}  // namespace

void level3_hits(const ListsOfFour& lists, int count, std::int32_t target,
                 std::uint32_t (&hits)[kListsOfFour]) {
  filter(lists, count, target, hits);
}

std::uint32_t level3_hits(const std::int32_t (&v)[4], std::int32_t target) {
  ListsOfFour lists;  // only its first vector is read
  for (int k = 0; k < 4; ++k) {
    lists.v[k][0] = v[k];
    // The vector forms load whole vectors even for a count of 1, so the unused lanes 1 to 15 need
    // defined values.
    for (int n = 1; n < kVectorLanes; ++n) lists.v[k][n] = 0;
  }
  std::uint32_t hits[kListsOfFour];
  filter(lists, 1, target, hits);
  return hits[0];
}

bool filter_form_available(FilterForm form) { return processor_has(form); }

bool use_filter_form(FilterForm form) {
  // Checked before anything changes, so a refused form leaves the pointer and form_in_use in
  // agreement.
  if (!filter_form_available(form)) return false;
  form_in_use = form;
  filter = form_function(form);
  return true;
}

FilterForm filter_form_in_use() { return form_in_use; }

}  // namespace velundra
