// The screen operations over standard output. On a terminal they are ECMA-48
// control sequences; into a file or pipe no control sequence is written and
// a move to column 1 starts a new line, so a transcript reads line by line.
#pragma once

#include <string_view>

#include "dialogue/output_buffer.h"

namespace velundra {

class Screen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  Screen(OutputBuffer& out, bool terminal) : out_(out), terminal_(terminal) {}

  void clrscr();
  void gotoxy(int column, int row);  // off the 80 x 25 screen: ignored
  void delline();
  void write(std::string_view bytes);  // already in the terminal's charset

  // A line of input was read. A terminal's echo of its Enter took the cursor
  // to the next line; a transcript gets that line break here instead.
  void after_input();

 private:
  OutputBuffer& out_;
  bool terminal_;
  bool at_line_start_ = true;
};

}  // namespace velundra
