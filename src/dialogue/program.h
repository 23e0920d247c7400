// One run of the program from the banner to the closing total.
#pragma once

namespace velundra {

// Seeds the generator, shows the banner, has the puzzle entered, runs the
// search and prints the total, all through console(). Returns the exit
// status, 0; ESC at a report ends the program inside the search instead.
int run_program();

}  // namespace velundra
