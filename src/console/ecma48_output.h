// The bytes a terminal is sent: ECMA-48 control sequences and text, formed
// here and nowhere else. The terminals and the page's widget take them, and
// the Windows console where it takes virtual-terminal sequences.
//
//   ED 2  ESC [2J     erase the whole display; the cursor stays
//   CUP   ESC [H      the cursor home, row 1 column 1
//   CUP   ESC [r;cH   the cursor to row r, column c
//   EL    ESC [K      blank from the cursor to the row's end
//   LF    \n          to the next row's start; on the bottom row the rows
//                     scroll up (the terminal's output processing adds the
//                     carriage return)
//
// Besides these, text in the terminal's charset, and BEL to the terminal
// (never to standard output) for the click. No ED 3: a redraw leaves the
// terminal's scrollback as it was.
#pragma once

#include <string_view>

#include "console/output_buffer.h"
#include "console/terminal_output.h"

namespace velundra {

class Ecma48Output final : public TerminalOutput {
 public:
  explicit Ecma48Output(OutputBuffer& out) : out_(out) {}
  void clear() override;
  void move(int row, int column) override;
  void text(std::string_view characters) override { out_.append(characters); }
  void line_feed() override { out_.append("\n"); }
  void erase_to_end() override;

 private:
  OutputBuffer& out_;
};

}  // namespace velundra
