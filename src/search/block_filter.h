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

// The same, one value at a time; the reference for level3_hits, and what
// builds use where there is no vector support.
std::uint32_t level3_hits_scalar(const std::int32_t (&v)[4], std::int32_t target);

}  // namespace velundra
