// The run's text as lines, told to the page (page_bridge.h) from the
// program's screen rather than from the bytes that draw it: after each write,
// the rows that scrolled off its top since the last, then the screen's rows.
// Rows a clear erased are no lines of the run.
#pragma once

#include "console/program_screen.h"
#include "console/run_console.h"

namespace velundra {

class PageLines final : public ScreenWatch {
 public:
  void watching(const ProgramScreen& screen) override {
    screen_ = &screen;
    told_ = screen.first();
    erased_ = told_;
  }

  // The lines that left the screen since the last call, the screen's rows as
  // they read now, and the cursor's line.
  void tell_screen();

 private:
  int line_of(long id) const { return static_cast<int>(id - erased_); }
  void tell_gone(long from, long to);  // ids [from, to)

  const ProgramScreen* screen_ = nullptr;
  long told_ = 0;    // the first id not yet told as gone from the screen
  long erased_ = 0;  // the ids before the run's first line and those a clear erased
};

}  // namespace velundra
