// One run of the program from the banner to the closing total.
#pragma once

#include "shared/state.h"

namespace velundra {

// Seeds the generator, shows the banner, has the puzzle entered into run
// (fresh), runs the search in it and prints the total, all through
// console(). Returns the exit status, 0; ESC at a report ends the program
// inside the search instead.
int run_program(SearchContext& run);

}  // namespace velundra
