// How one row of the program's screen lies on a terminal of some width: the
// cells each of its terminal rows begins with. Pure: the same row at the
// same width always lies the same way.
#pragma once

#include <cstdint>

#include "console/program_screen.h"

namespace velundra {

struct RowLayout {
  int count = 1;  // terminal rows, at least one
  // The first cell of each terminal row; a row's cells lie from its first
  // column on, one column each (two for a wide character).
  std::uint8_t starts[ProgramScreen::kColumns + 1] = {0};
  int start(int k) const { return starts[k]; }
  // The cells of terminal row k: up to the next row's first, or `cells`.
  int end(int k, int cells) const { return k + 1 < count ? starts[k + 1] : cells; }
};

// The first `cells` cells of a row on terminal rows `width` columns wide: a
// row's text continues on the next terminal row where it passes the width,
// and a wide character that does not fit whole goes there whole.
// break_at_spaces: where the terminal row would end inside a word and the
// row has a blank before that, the next terminal row starts after the blank.
void lay_out_row(const ProgramScreen::Row& row, int cells, int width, bool break_at_spaces,
                 RowLayout& layout);

// Where cell `cell` lies (0 to 79; 80: after the last, a wrap pending): its
// terminal row from the row's first, its column from 0. After the last
// cell the column is one past the cell before's.
struct RowPlace {
  int row = 0;
  int column = 0;
};
RowPlace place_in_row(const RowLayout& layout, int cell);

}  // namespace velundra
