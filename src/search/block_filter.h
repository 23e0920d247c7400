// A fast look ahead over the last three steps: from a list of four values,
// which of its 18 lists of three can reach the target at all. The search skips
// the other lists with their 27 tests each, and makes the exact ordered tests
// only where a hit is possible. Exact, not a heuristic: a bit is set if and
// only if one of that list's 27 final values equals the target.
#pragma once

#include <cstdint>

namespace velundra {

inline constexpr int kTriples = 18;  // lists of three below one list of four

// Room for the 450 lists of four below 15 choices of a list of six (the
// search filters them a batch at a time), rounded up to whole vectors of
// the widest form: value k of list n is v[k][n].
inline constexpr int kVectorLanes = 16;
inline constexpr int kListsOfFour = 464;
static_assert(kListsOfFour % kVectorLanes == 0);
struct ListsOfFour {
  alignas(64) std::int32_t v[4][kListsOfFour];
};

// Bit k of hits[n] is set when choice k of list n leads to a hit, for the
// first `count` lists (at most kListsOfFour). The vector forms take whole
// vectors: the lists after them up to the next multiple of kVectorLanes
// must hold values too, and their hits, which nobody reads, are written.
void level3_hits(const ListsOfFour& lists, int count, std::int32_t target,
                 std::uint32_t (&hits)[kListsOfFour]);

// The same for one list (a, b, c, d).
std::uint32_t level3_hits(const std::int32_t (&v)[4], std::int32_t target);

// One list, one value at a time; the reference for the vector forms.
std::uint32_t level3_hits_scalar(const std::int32_t (&v)[4], std::int32_t target);

// The forms behind level3_hits, each lane of a vector taking its own list of
// four: four lanes on every processor (SSE2 on x86-64, NEON on ARM, one value
// at a time where the compiler has no vectors), eight with AVX2 and sixteen
// with AVX-512 on x86 where the processor has them. The build option
// VELUNDRA_BASELINE_FILTER leaves the wider forms out. A run starts with the
// widest form available.
enum class FilterForm { kBaseline, kWide, kWidest };

// Whether this build, on this processor, can run the form.
bool filter_form_available(FilterForm form);

// Makes level3_hits use the form from now on, so that tests and benchmarks
// can run every form on one machine; false, and nothing changed, where it is
// not available.
bool use_filter_form(FilterForm form);

FilterForm filter_form_in_use();

}  // namespace velundra
