#include "console/web/page_lines.h"

#include <string>

#include "console/web/page_bridge.h"

namespace velundra {

void PageLines::scrolled_off(std::string_view row) {
  page::tell_line(gone_++, row.data(), row.size());
}

void PageLines::tell_screen() {
  if (copy_ == nullptr) return;
  for (int r = 1; r <= ScreenCopy::kRows; ++r) {
    const std::string text = copy_->text(r);
    page::tell_line(gone_ + r - 1, text.data(), text.size());
  }
  page::tell_lines(gone_ + ScreenCopy::kRows, gone_ + copy_->row() - 1);
}

}  // namespace velundra
