// What the terminal shows, as far as this program wrote it: the characters on
// each row and the cursor. Kept so that the screen can be drawn again after
// the program was stopped and the shell wrote over it, and so that the line
// editor knows where its row ends. A wide character takes two cells, and
// wraps whole when only the row's last column is left, as terminals do.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velundra {

class ScreenCopy {
 public:
  // The copy of a terminal of that size; utf8: a character may take several
  // bytes, otherwise every byte is one.
  ScreenCopy(int rows, int columns, bool utf8);

  // The operations as the screen sends them to the terminal.
  void clear();                    // the whole screen, cursor home
  void move(int column, int row);  // from 1; clipped to the screen
  void delete_line();              // the cursor's row; the rows below move up
  // Text, line breaks and the few cursor controls the line editor writes:
  // CUU (ESC [ n A), CHA (ESC [ n G) and EL (ESC [ K). Any other control
  // sequence takes no place.
  void put(std::string_view bytes);

  // The window took a new size. The rows above the cursor go first when it
  // gets shorter, as the terminal scrolls them off; what a narrower window
  // cuts off its rows is kept, and shows again when it grows back.
  void resize(int rows, int columns);

  int column() const { return column_ + 1; }
  // A character went into the row's last column: the next one goes to the
  // start of the next row, though the cursor still stands there.
  bool wrap_pending() const { return wrap_pending_; }
  int row() const { return row_ + 1; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }

  // Row `row` (from 1), blanks on the right trimmed.
  std::string text(int row) const;

  // The control sequences and text that draw the copy on a blank terminal and
  // put the cursor back.
  std::string draw() const;

 private:
  struct Cell {
    char bytes[4] = {' ', 0, 0, 0};
    unsigned char length = 1;  // 0: the right half of a wide character
  };

  Cell& at(int row, int column) {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(stride_) +
                  static_cast<std::size_t>(column)];
  }
  const Cell& at(int row, int column) const {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(stride_) +
                  static_cast<std::size_t>(column)];
  }
  void blank_row(int row);
  void line_feed();
  void put_char(std::string_view bytes);
  void split_wide_at(int column);
  std::size_t control_sequence(std::string_view bytes);

  int rows_;
  int columns_;
  int stride_;  // the cells kept per row: the widest the window has been
  bool utf8_;
  std::vector<Cell> cells_;
  int row_ = 0;  // from 0
  int column_ = 0;
  bool wrap_pending_ = false;  // a character went into the last column
};

}  // namespace velundra
