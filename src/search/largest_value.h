// The largest value that any calculation over a list can end on, worked out
// exactly and cheaply: a search for a target above it cannot report, so it
// need not run.
#pragma once

#include <cstdint>

namespace velundra {

// Above every 32-bit value: where a calculation may pass it, its 32-bit
// steps may wrap and no bound holds.
inline constexpr std::int64_t kNoBound = std::int64_t{1} << 31;

// The largest final value of all the calculations that combine the six
// values in five steps, where every value is 0 or more and that largest
// value is below 2^31; kNoBound otherwise. Exact, not an estimate: some
// calculation ends on it. (With values of 0 or more, sum and product never
// make a value smaller than the larger of their two and a difference never
// makes it larger, so the largest final value is the largest over the ways
// of splitting the values into sums and products; and where that is below
// 2^31, no step of any calculation wraps.)
std::int64_t largest_final_value(const std::int32_t (&six)[6]);

// False only where no calculation over the six values ends on target.
inline bool may_reach(const std::int32_t (&six)[6], std::int32_t target) {
  const std::int64_t largest = largest_final_value(six);
  return largest == kNoBound || (target >= 0 && target <= largest);
}

}  // namespace velundra
