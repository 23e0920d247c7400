// The page's side for tests of what runs over it: key bytes and new sizes of
// the widget that arrive at set times on a clock of its own, which moves only
// while the program waits.
#pragma once

#include <string>
#include <vector>

namespace velundra::testing {

struct Arrival {
  double at_ms;
  std::string bytes;
  int rows = 0;  // above 0: the widget takes this size then
  int columns = 0;
};

// The widget's size; a new one is noticed once by take_resize().
extern int page_rows;
extern int page_columns;
extern bool resized;
// What the program wrote to the widget, and the lines it told the page.
extern std::string written;
extern std::vector<std::string> lines;
extern int cursor_line;

// The arrivals from now on, in order of time; the clock starts at 0.
void script_keys(std::vector<Arrival> arrivals);

// The page's clock.
double page_now_ms();

}  // namespace velundra::testing
