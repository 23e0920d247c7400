// A fast look ahead over the last three steps: from one list of four values,
// which of its 18 lists of three can reach the target at all. The search skips
// the other lists with their 27 tests each, and makes the exact ordered tests
// only where a hit is possible. Exact, not a heuristic: a bit is set if and
// only if one of that list's 27 final values equals the target.
#pragma once

#include <cstdint>

namespace velundra {

inline constexpr int kTriples = 18;  // lists of three below one list of four

// Bit k is set when choice k of the list (a, b, c, d) leads to a hit.
std::uint32_t level3_hits(const std::int32_t (&v)[4], std::int32_t target);

// The same, one value at a time; the reference for the vector forms.
std::uint32_t level3_hits_scalar(const std::int32_t (&v)[4], std::int32_t target);

// The vector forms behind level3_hits: four lanes on every processor (SSE2 on
// x86-64, NEON on ARM, plain code elsewhere), eight with AVX2 on x86 where the
// processor has it. The build option VELUNDRA_BASELINE_FILTER leaves the wide
// form out. A run starts with the widest form available.
enum class FilterForm { kBaseline, kWide };

// Whether this build, on this processor, can run the form.
bool filter_form_available(FilterForm form);

// Makes level3_hits use the form from now on, so that tests and benchmarks
// can run both on one machine; false, and nothing changed, where it is not
// available.
bool use_filter_form(FilterForm form);

FilterForm filter_form_in_use();

}  // namespace velundra
