/*
 * Cuts the front piece off a stream: text up to the next ESC, or one sequence with its parameters
 * read. The caller removes length bytes and calls again, so nothing is kept between calls.
 */
#include "console/windows/screen_sequences.h"

#include "console/ecma48.h"

namespace velundra {

namespace {

using ecma48::kEsc;

// A parameter of CUP or DL: 0 or missing counts as 1, as ECMA-48 has it.
int parameter(std::string_view digits) {
  int n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    // Stops growing at four digits, so a long number cannot overflow: 12345 gives 1234.
    if (n < 1000) n = n * 10 + (c - '0');
  }
  return n == 0 ? 1 : n;
}

}  // namespace

ScreenPiece first_screen_piece(std::string_view b) {
  ScreenPiece p;
  if (b.empty()) return p;
  if (b[0] != kEsc) {
    const std::size_t esc = b.find(kEsc);
    p.length = esc == std::string_view::npos ? b.size() : esc;
    return p;
  }
  p.op = ScreenOp::kIgnored;
  if (b.size() < 2 || b[1] != '[') {
    // Only the ESC is taken; what follows is read as a new piece.
    p.length = 1;
    return p;
  }
  std::size_t i = 2;
  while (i < b.size() && b[i] >= 0x30 && b[i] <= 0x3F) ++i;
  const std::string_view params = b.substr(2, i - 2);
  while (i < b.size() && b[i] >= 0x20 && b[i] <= 0x2F) ++i;
  if (i == b.size()) {
    p.length = i;
    return p;
  }
  p.length = i + 1;
  const char final_byte = b[i];
  if (i != 2 + params.size()) return p;  // intermediate bytes: none of ours

  if (final_byte == ecma48::kEraseInDisplay && params == "2") {
    p.op = ScreenOp::kClear;
  } else if (final_byte == ecma48::kCursorPosition) {
    // Empty parameters give row 1, column 1; 5;3 gives row 5, column 3; 5;3;1 leaves 3;1 for the
    // column, which is refused.
    const std::size_t semi = params.find(';');
    const int row = parameter(params.substr(0, semi));
    const int column = semi == std::string_view::npos ? 1 : parameter(params.substr(semi + 1));
    if (row > 0 && column > 0) {
      p.op = ScreenOp::kMoveTo;
      p.row = row;
      p.column = column;
    }
  } else if (final_byte == ecma48::kDeleteLineFinal && parameter(params) == 1) {
    p.op = ScreenOp::kDeleteLine;
  }
  return p;
}

}  // namespace velundra
