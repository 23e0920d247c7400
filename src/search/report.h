// What the search does for a calculation that reached the target.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/console.h"
#include "shared/state.h"
#include "solution_text/report_line.h"
#include "solution_text/step_text.h"

namespace velundra {

// Room the search keeps for the step texts of the levels above the last:
// three of them and a fourth formed in place.
inline constexpr std::size_t kStepsSoFarRoom = 3 * kStepTextMax + kStepTextRoom;

// After a report's line where the console waits: the click and the key; ESC
// prints the running total and ends the program.
void wait_after_report(const SearchContext& run, Console& out);

// The report of combination number `number`, the operation O (0 sum, 1
// difference, 2 product) as the last step of `line`, whose steps and last
// operands the caller has set: sets run.l to the number, has the console put
// the line, counts it, then clicks and waits for a key unless the console
// answers at once.
template <int O>
[[gnu::always_inline]] inline void report(SearchContext& run, Console& out, ReportLine& line,
                                          std::int32_t number) {
  run.l = number;
  line.number = number;
  line.op = O;
  out.put(line);
  ++run.l2;
  if (!out.answers_at_once()) wait_after_report(run, out);
}

}  // namespace velundra
