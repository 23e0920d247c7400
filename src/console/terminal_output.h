// What the screen sends a terminal, as operations: the output edge turns
// them into the bytes or calls of its kind of terminal (ecma48_output.h, or
// the Windows console's calls). Rows and columns count from 1.
#pragma once

#include <string_view>

namespace velundra {

class TerminalOutput {
 public:
  virtual void clear() = 0;                    // every cell blank, the cursor home
  virtual void move(int row, int column) = 0;  // the cursor there, out of a pending wrap
  // Characters from the cursor on, each at its width; one written into the
  // last column leaves a wrap pending, as terminals do.
  virtual void text(std::string_view characters) = 0;
  // The cursor to column 1 of the next row; from the bottom row the rows
  // scroll up one, into the terminal's scrollback.
  virtual void line_feed() = 0;
  virtual void erase_to_end() = 0;  // blank from the cursor to the row's end
  // What an edge holds back goes out now; the screen asks before each wait.
  virtual void flush() {}

 protected:
  ~TerminalOutput() = default;  // never deleted through the interface
};

}  // namespace velundra
