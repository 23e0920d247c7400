// The page's side for tests of what runs over it: key bytes that arrive at
// set times on a clock of its own, which moves only while the program waits.
#pragma once

#include <string>
#include <vector>

namespace velundra::testing {

struct Arrival {
  double at_ms;
  std::string bytes;
};

// The arrivals from now on, in order of time; the clock starts at 0.
void script_keys(std::vector<Arrival> arrivals);

// The page's clock.
double page_now_ms();

}  // namespace velundra::testing
