#include "console/screen.h"

#include <string>

#include "console/ecma48.h"
#include "shared/line.h"

namespace velundra {

int Screen::column() const {
  if (copy_ == nullptr) return 1;
  if (!terminal_) return copy_->terminal_column();
  return copy_->wrap_pending() ? ScreenCopy::kColumns + 1 : copy_->column();
}

int Screen::columns() const {
  if (copy_ == nullptr || terminal_) return kColumns;
  const int width = copy_->terminal_columns();
  return width < kColumns ? width : kColumns;
}

void Screen::clrscr() {
  if (!terminal_) return;
  if (copy_ == nullptr) {
    // ED 2 (erase the whole display), then CUP (cursor home). No alternate
    // screen: what the run printed stays in the terminal's scrollback.
    out_.append(ecma48::kClearAndHome);
    return;
  }
  shown_.clear();
  copy_->clear(shown_);
  out_.append(shown_);
}

void Screen::gotoxy(int column, int row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  if (!terminal_) {
    if (column == 1 && !at_line_start_) write("\n");
  } else if (copy_ == nullptr) {
    Line<16> cup;
    ecma48::cursor_position(cup, row, column);
    out_.append(cup.view());
  } else {
    shown_.clear();
    copy_->move(column, row, shown_);
    out_.append(shown_);
  }
}

void Screen::delline() {
  if (!terminal_) return;
  if (copy_ == nullptr) {
    out_.append(ecma48::kDeleteLine);  // the rows below move up
    return;
  }
  shown_.clear();
  copy_->delete_line(shown_);
  out_.append(shown_);
}

void Screen::write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (copy_ == nullptr) {
    out_.append(bytes);
  } else {
    shown_.clear();
    copy_->put(bytes, shown_);
    // Without control sequences the terminal gets the bytes as they are; the
    // copy only follows the cursor's column.
    out_.append(terminal_ ? std::string_view(shown_) : bytes);
  }
  at_line_start_ = bytes.back() == '\n';
}

void Screen::show_answer(std::string_view taken, bool echoed, bool enter_shown) {
  if (!echoed && !taken.empty()) {
    // Only printable ASCII: what a file holds never reaches the terminal as
    // a control. A narrow terminal wraps it like any text.
    std::string shown;
    for (const char ch : taken) {
      const auto b = static_cast<unsigned char>(ch);
      shown += b >= 0x20 && b < 0x7F ? ch : '?';
    }
    write(shown);
  }
  if (echoed && enter_shown) return;
  if (!at_line_start_) write("\n");
}

void Screen::repaint() {
  if (terminal_ && copy_ != nullptr) out_.append(copy_->draw());
}

void Screen::resize(int rows, int columns) {
  if (copy_ != nullptr) copy_->resize(rows, columns);
}

}  // namespace velundra
