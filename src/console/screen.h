// The screen operations over standard output. On a terminal they are ECMA-48
// control sequences (ecma48.h); into a file or pipe none is written and
// a move to column 1 starts a new line, so a transcript reads line by line.
#pragma once

#include <string>
#include <string_view>

#include "console/output_buffer.h"
#include "console/screen_copy.h"

namespace velundra {

class Screen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  // copy: what is written is also kept there (only when the output is a
  // terminal), for repainting and for the cursor's column; with control
  // sequences the copy also says what the terminal is sent, so that a
  // terminal of any size shows the screen (screen_copy.h).
  Screen(OutputBuffer& out, bool terminal, ScreenCopy* copy = nullptr)
      : out_(out), terminal_(terminal), copy_(copy) {}

  void clrscr();
  void gotoxy(int column, int row);  // off the 80 x 25 screen: ignored
  void delline();
  void write(std::string_view bytes);  // already in the terminal's charset

  // After a read: what it took, as it was written, where no echo showed it
  // (control bytes and bytes beyond ASCII as '?'), then
  // the line break that no Enter showed. echoed: what was typed shows here;
  // enter_shown: the read took a line whose Enter has moved the cursor down.
  void show_answer(std::string_view taken, bool echoed, bool enter_shown);

  bool at_line_start() const { return at_line_start_; }
  // The cursor's place and the width of the rows a typed line goes on, as
  // far as the copy knows them. The column is one past the last while a
  // wrap is pending there. With control sequences these are the program's
  // screen's, whatever the terminal's size; without them the terminal's
  // own row (the program's width at most).
  int column() const;
  int row() const { return copy_ != nullptr ? copy_->row() : 1; }
  int columns() const;

  // Draws everything again from the copy, after something else wrote over
  // the screen, at the terminal's new size where it has one. Nothing without
  // a copy or without control sequences.
  void repaint();
  void resize(int rows, int columns);

 private:
  OutputBuffer& out_;
  bool terminal_;
  ScreenCopy* copy_;
  bool at_line_start_ = true;
  std::string shown_;  // what the copy sends for one operation
};

}  // namespace velundra
