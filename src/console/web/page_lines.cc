#include "console/web/page_lines.h"

#include <algorithm>
#include <string>

#include "console/web/page_bridge.h"

namespace velundra {

void PageLines::tell_gone(long from, long to) {
  // The screen keeps more rows than can scroll off between two writes.
  for (long id = std::max(from, screen_->newest() - ProgramScreen::kKept + 1); id < to; ++id) {
    const std::string text = screen_->text_by_id(id);
    page::tell_line(line_of(id), text.data(), text.size());
  }
}

void PageLines::tell_screen() {
  if (screen_ == nullptr) return;
  const long cleared = screen_->cleared_at();
  if (cleared > told_) {
    // The rows that scrolled off before the clear, then the screen it erased.
    const long erased_from = std::max(told_, cleared - ProgramScreen::kRows);
    tell_gone(told_, erased_from);
    erased_ += cleared - erased_from;
    told_ = cleared;
  }
  const long first = screen_->first();
  tell_gone(told_, first);
  told_ = first;
  for (int r = 1; r <= ProgramScreen::kRows; ++r) {
    const std::string text = screen_->text(r);
    page::tell_line(line_of(first) + r - 1, text.data(), text.size());
  }
  page::tell_lines(line_of(first) + ProgramScreen::kRows, line_of(screen_->cursor_id()));
}

}  // namespace velundra
