// What a terminal of some size shows after the bytes the program writes to
// it: the characters on each row and the cursor, with the terminal's own
// wrap at its last column and its scroll at its last row. A wide character
// takes two cells, and wraps whole when only the row's last column is left,
// as terminals do. Tests and fuzz targets read bytes back through it, as an
// oracle apart from the program's code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velundra {

// A control sequence at the start of bytes that begin with ESC: ESC [,
// parameter bytes, intermediate bytes, a final byte.
struct ControlSequence {
  std::size_t length = 1;  // an ESC that begins none: itself alone
  bool plain = false;      // CSI, up to two numbers, no intermediates, whole
  int numbers[2] = {0, 0};
  char final_byte = 0;
};
ControlSequence read_control_sequence(std::string_view bytes);

class TerminalGrid {
 public:
  struct Cell {
    char bytes[4] = {' ', 0, 0, 0};
    unsigned char length = 1;  // 0: the right half of a wide character
    bool blank() const { return length == 1 && bytes[0] == ' '; }
    bool operator==(const Cell& other) const;
  };

  // utf8: a character may take several bytes, otherwise every byte is one.
  TerminalGrid(int rows, int columns, bool utf8);

  // The operations the program's bytes ask for, one by one. Rows and
  // columns count from 1 and are clipped to the terminal.
  void clear();                    // ED 2: every cell blank; the cursor stays
  void move(int column, int row);  // CUP
  void delete_lines(int n);        // DL: the rows below move up; the cursor stays
  void line_feed();                // LF, with the output processing's CR
  void carriage_return();          // CR
  void backspace();                // BS: one column back, never across a row's start
  void up(int n);                  // CUU
  void to_column(int column);      // CHA
  void erase_to_end();             // EL: blank from the cursor to the row's end
  void write(std::string_view character, int width);  // width 1 or 2

  // Bytes as a terminal takes them: text, LF, CR, BS, and the control
  // sequences CUP, CUU, CHA, ED, EL and DL; any other control takes no place.
  void put(std::string_view bytes);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int row() const { return row_ + 1; }
  int column() const { return column_ + 1; }
  // A character went into the row's last column: the next one goes to the
  // start of the next row, though the cursor still stands there.
  bool wrap_pending() const { return wrap_pending_; }
  // How many rows have scrolled off the top so far.
  long scrolled() const { return scrolled_; }

  // From 0, within the grid.
  const Cell& at(int row, int column) const {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column)];
  }
  // Row `row` (from 1), blanks on the right trimmed.
  std::string text(int row) const;

 private:
  Cell& cell(int row, int column) {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column)];
  }
  void blank_row(int row);
  void split_wide_at(int column);
  void next_row();
  std::size_t control_sequence(std::string_view bytes);

  int rows_;
  int columns_;
  bool utf8_;
  std::vector<Cell> cells_;
  int row_ = 0;  // from 0
  int column_ = 0;
  bool wrap_pending_ = false;
  long scrolled_ = 0;
};

}  // namespace velundra
