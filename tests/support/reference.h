// An independent, slow walk over all 656,100 calculations of six numbers (or
// all calculations of fewer) in combination-number order, written from the numbering's formula
// N = 1 + 14580*k6 + 486*k5 + 27*k4 + 3*k3 + k2, for checking the search and
// the decoder against each other.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velundra::testing {

struct Calculation {
  std::int32_t number;  // combination number
  std::int64_t final_value;
  int last_op;       // 0 sum, 1 difference, 2 product
  std::string text;  // the five step texts, each with its blank
};

// Calls visit for every calculation, in ascending number. The arithmetic is
// done in 64 bits, so values in the puzzle's ranges come out exact.
void for_each_calculation(const std::array<std::int64_t, 6>& six,
                          const std::function<void(const Calculation&)>& visit);

// The same from a list of 2 to 6 values, as a level of that many values
// numbers the calculations below it: from 1 to 3, 27, 486, 14,580 or 656,100.
void for_each_calculation_from(const std::vector<std::int64_t>& values,
                               const std::function<void(const Calculation&)>& visit);

}  // namespace velundra::testing
