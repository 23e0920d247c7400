// The block filter on sixteen lanes with AVX-512, the same way as the AVX2
// form: only this function is compiled for AVX-512, and only called where the
// processor and the system have it.
#include "search/filter_forms.h"

#if VELUNDRA_WIDE_FILTER

#include "search/lane_filter.h"

namespace velundra {

__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"))) void level3_hits_widest(
    const ListsOfFour& lists, std::int32_t target, std::uint32_t (&hits)[kListsOfFour]) {
  lanes::hits_of_lists<16>(lists, target, hits);
}

}  // namespace velundra

#endif
