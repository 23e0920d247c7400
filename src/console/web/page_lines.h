// The run's text as lines, told to the page (page_bridge.h) from the copy of
// the program's screen rather than from the bytes that draw it: the rows that
// scroll off the screen as they go, then the screen's rows after each write.
#pragma once

#include <string_view>

#include "console/screen_copy.h"

namespace velundra {

class PageLines final : public ScrollWatch {
 public:
  void watching(const ScreenCopy& copy) override { copy_ = &copy; }
  void scrolled_off(std::string_view row) override;

  // The screen's rows as they read now, and the cursor's line.
  void tell_screen();

 private:
  const ScreenCopy* copy_ = nullptr;
  int gone_ = 0;  // the rows that scrolled off
};

}  // namespace velundra
