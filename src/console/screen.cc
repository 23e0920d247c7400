#include "console/screen.h"

#include <string>

#include "shared/line.h"

namespace velundra {

void Screen::clrscr() {
  // ED 2 (erase the whole display), then CUP (cursor home). No alternate
  // screen: what the run printed stays in the terminal's scrollback.
  if (terminal_) out_.append("\x1b[2J\x1b[H");
  if (terminal_ && copy_ != nullptr) copy_->clear();
}

void Screen::gotoxy(int column, int row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  if (terminal_) {
    Line<16> cup;  // CUP: ESC [ row ; column H
    cup << "\x1b[" << row << ";" << column << "H";
    out_.append(cup.view());
    if (copy_ != nullptr) copy_->move(column, row);
  } else if (column == 1 && !at_line_start_) {
    write("\n");
  }
}

void Screen::delline() {
  if (!terminal_) return;
  out_.append("\x1b[M");  // DL: delete the cursor's line, the rest move up
  if (copy_ != nullptr) copy_->delete_line();
}

void Screen::write(std::string_view bytes) {
  if (bytes.empty()) return;
  out_.append(bytes);
  if (copy_ != nullptr) copy_->put(bytes);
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

void Screen::after_input(bool enter_echoed) {
  if ((!terminal_ || !enter_echoed) && !at_line_start_) write("\n");
}

}  // namespace velundra
