#include "console/screen_layout.h"

namespace velundra {

void lay_out_row(const ProgramScreen::Row& row, int cells, int width, bool break_at_spaces,
                 RowLayout& layout) {
  layout.count = 1;
  layout.starts[0] = 0;
  if (width < 1) width = 1;
  int s = 0;
  while (cells - s > width) {
    int e = s + width;                                      // the next terminal row's first cell
    if (row[static_cast<std::size_t>(e)].length == 0) --e;  // a wide character goes whole
    if (break_at_spaces && !row[static_cast<std::size_t>(e)].blank() &&
        !row[static_cast<std::size_t>(e - 1)].blank()) {
      int p = e - 1;
      while (p > s && !row[static_cast<std::size_t>(p - 1)].blank()) --p;
      if (p > s) e = p;
    }
    // On a terminal row too narrow for the wide character, it stands alone.
    if (e <= s) e = s + row[static_cast<std::size_t>(s)].width;
    if (e >= cells) break;
    layout.starts[layout.count++] = static_cast<std::uint8_t>(e);
    s = e;
  }
}

RowPlace place_in_row(const RowLayout& layout, int cell) {
  const bool after_last = cell >= ProgramScreen::kColumns;
  const int c = after_last ? ProgramScreen::kColumns - 1 : cell;
  int k = layout.count - 1;
  while (k > 0 && layout.starts[k] > c) --k;
  return {k, c - layout.starts[k] + (after_last ? 1 : 0)};
}

}  // namespace velundra
