// The search with every test made one by one, without the filter and the
// bound that let the search pass over calculations: what the search must
// agree with exactly, line for line.
#pragma once

#include <cstdint>

#include "shared/state.h"

namespace velundra::testing {

// As f6: numbers the calculations from run.l on, reports through report<O>,
// and leaves run.l after the last.
void f6_plain(SearchContext& run, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
              std::int32_t e, std::int32_t f);

}  // namespace velundra::testing
