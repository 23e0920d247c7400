// The screen operations over standard output. On a terminal they are ECMA-48
// control sequences; into a file or pipe no control sequence is written and
// a move to column 1 starts a new line, so a transcript reads line by line.
#pragma once

#include <string_view>

#include "console/output_buffer.h"
#include "console/screen_copy.h"

namespace velundra {

class Screen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  // copy: what is written is also kept there (only when the output is a
  // terminal), for repainting and for the cursor's column.
  Screen(OutputBuffer& out, bool terminal, ScreenCopy* copy = nullptr)
      : out_(out), terminal_(terminal), copy_(copy) {}

  void clrscr();
  void gotoxy(int column, int row);  // off the 80 x 25 screen: ignored
  void delline();
  void write(std::string_view bytes);  // already in the terminal's charset

  // A number was read. When the terminal echoed the Enter that ended its
  // line, the cursor already stands at the start of the next row; otherwise
  // (input ended, input from a file, a transcript) the line break is
  // written here, so what follows the prompt goes below it.
  void after_input(bool enter_echoed);

  // After a read: what it took, as it was written, where no echo showed it
  // (control bytes and bytes beyond ASCII as '?'), then
  // the line break that no Enter showed. echoed: what was typed shows here;
  // enter_shown: the read took a line whose Enter has moved the cursor down.
  void show_answer(std::string_view taken, bool echoed, bool enter_shown);

  bool at_line_start() const { return at_line_start_; }
  // The cursor's place and the row's width, as far as the copy knows them.
  // The column is one past the last while a wrap is pending there.
  int column() const {
    if (copy_ == nullptr) return 1;
    return copy_->wrap_pending() ? copy_->columns() + 1 : copy_->column();
  }
  int row() const { return copy_ != nullptr ? copy_->row() : 1; }
  int columns() const { return copy_ != nullptr ? copy_->columns() : kColumns; }

  // Draws everything again from the copy, after something else wrote over
  // the screen. Nothing without a copy or without control sequences.
  void repaint();

 private:
  OutputBuffer& out_;
  bool terminal_;
  ScreenCopy* copy_;
  bool at_line_start_ = true;
};

}  // namespace velundra
