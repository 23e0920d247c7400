// The block filter on eight lanes with AVX2. Only this file's function is
// compiled for AVX2, by its own attribute, and only called where the
// processor has it: the program itself stays on the baseline target.
#include "search/filter_forms.h"

#if VELUNDRA_WIDE_FILTER

#include "search/lane_filter.h"

namespace velundra {

__attribute__((target("avx2"))) void level3_hits_wide(const ListsOfFour& lists, int count,
                                                      std::int32_t target,
                                                      std::uint32_t (&hits)[kListsOfFour]) {
  lanes::hits_of_lists<8>(lists, count, target, hits);
}

}  // namespace velundra

#endif
