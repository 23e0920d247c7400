// The exhaustive search: every way of combining all six numbers in exactly
// five steps, tested against run.usayi in the order of the combination
// numbers.
#pragma once

#include <cstdint>

#include "shared/state.h"

namespace velundra {

// Level n has n values in play and combines each pair of them by sum,
// absolute difference and product, handing the new value and the untouched
// values to level n - 1; f2 makes the last three tests. The calculations are
// numbered from run.l on, as they are tried, each report counted in run.l2,
// and run.l is left after the last of them (656,101 after f6 from 1). A
// report shows the steps from the level that was called on down: from f6,
// all five. f2 to f5 are the levels called on their own; the program calls
// only f6.
void f6(SearchContext& run, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
        std::int32_t e, std::int32_t f);
void f5(SearchContext& run, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
        std::int32_t e);
void f4(SearchContext& run, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
void f3(SearchContext& run, std::int32_t a, std::int32_t b, std::int32_t c);
void f2(SearchContext& run, std::int32_t a, std::int32_t b);

}  // namespace velundra
