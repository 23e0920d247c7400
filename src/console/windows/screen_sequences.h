// Reads back the few ECMA-48 sequences the screen writes (clear, home,
// cursor position, delete line) from a stream of output, for a console that
// does not interpret them itself and gets console calls instead. Pure.
#pragma once

#include <cstddef>
#include <string_view>

namespace velundra {

enum class ScreenOp {
  kText,        // bytes to write as they are, up to the next ESC
  kClear,       // ED 2: blank the screen, the cursor stays
  kMoveTo,      // CUP: row and column, counting from 1
  kDeleteLine,  // DL: the cursor's row goes, the rows below move up
  kIgnored,     // any other sequence, or an ESC that begins none
};

struct ScreenPiece {
  ScreenOp op = ScreenOp::kText;
  std::size_t length = 0;  // bytes of the stream the piece takes, at least 1
  int row = 1;
  int column = 1;
};

// The first piece of a non-empty stream. A sequence cut off at the end of
// the stream is taken whole as kIgnored.
ScreenPiece first_screen_piece(std::string_view bytes);

}  // namespace velundra
