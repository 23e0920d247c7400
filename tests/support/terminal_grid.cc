/*
 * Keeps a grid of cells with a cursor and applies output bytes to it. put splits the bytes into
 * controls, escape sequences and characters, and hands each to the operation that changes the
 * grid. Filling the last column only sets wrap_pending_; the next character makes the wrap, and
 * cursor moves cancel it. put keeps no partial input between calls, so a sequence or character
 * must arrive whole in one.
 */
#include "support/terminal_grid.h"

#include <cstring>

#include "console/char_width.h"
#include "shared/utf8.h"

namespace velundra {

namespace {

bool in_range(char c, char low, char high) { return c >= low && c <= high; }

int at_least_one(int n) { return n == 0 ? 1 : n; }

}  // namespace

ControlSequence read_control_sequence(std::string_view bytes) {
  ControlSequence seq;
  // Length stays 1, so the caller skips the ESC alone and takes what follows as text.
  if (bytes.size() < 2 || bytes[1] != '[') return seq;
  std::size_t i = 2;
  bool numeric = true;
  int k = 0;
  for (; i < bytes.size() && in_range(bytes[i], 0x30, 0x3F); ++i) {
    const char c = bytes[i];
    // Only the first semicolon starts a new number; a second one, or a byte such as '?', makes the
    // sequence not plain.
    if (c == ';' && k < 1) {
      ++k;
    } else if (in_range(c, '0', '9')) {
      // Stops taking digits at 10000, so a number never passes 99,999 and can't overflow.
      if (seq.numbers[k] < 10000) seq.numbers[k] = seq.numbers[k] * 10 + (c - '0');
    } else {
      numeric = false;
    }
  }
  const std::size_t parameters_end = i;
  while (i < bytes.size() && in_range(bytes[i], 0x20, 0x2F)) ++i;
  seq.length = i == bytes.size() ? i : i + 1;  // cut off at the end: taken whole
  if (i == bytes.size()) return seq;
  seq.final_byte = bytes[i];
  // Any intermediate byte has moved i past parameters_end.
  seq.plain = numeric && i == parameters_end;
  return seq;
}

bool TerminalGrid::Cell::operator==(const Cell& other) const {
  return length == other.length && std::memcmp(bytes, other.bytes, length) == 0;
}

TerminalGrid::TerminalGrid(int rows, int columns, bool utf8)
    : rows_(rows > 0 ? rows : 1),
      columns_(columns > 0 ? columns : 1),
      utf8_(utf8),
      cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_)) {}

void TerminalGrid::blank_row(int row) {
  for (int c = 0; c < columns_; ++c) cell(row, c) = Cell{};
}

void TerminalGrid::clear() {
  for (int r = 0; r < rows_; ++r) blank_row(r);
}

void TerminalGrid::move(int column, int row) {
  // Clips before going from 1-based to 0-based: on 80 columns, 0 gives index 0 and 200 gives 79.
  column_ = column < 1 ? 0 : column > columns_ ? columns_ - 1 : column - 1;
  row_ = row < 1 ? 0 : row > rows_ ? rows_ - 1 : row - 1;
  wrap_pending_ = false;
}

void TerminalGrid::delete_lines(int n) {
  // With 25 rows and row_ at 22, a count of 5 becomes 3: nothing is left to move up, and the last
  // three rows go blank.
  if (n > rows_ - row_) n = rows_ - row_;
  for (int r = row_; r + n < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) cell(r, c) = cell(r + n, c);
  }
  for (int r = rows_ - n; r < rows_; ++r) blank_row(r);
  wrap_pending_ = false;
}

void TerminalGrid::next_row() {
  if (row_ + 1 < rows_) {
    ++row_;
    return;
  }
  // The last row: everything scrolls up one row.
  for (int r = 0; r + 1 < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) cell(r, c) = cell(r + 1, c);
  }
  blank_row(rows_ - 1);
  ++scrolled_;
}

void TerminalGrid::line_feed() {
  column_ = 0;
  wrap_pending_ = false;
  next_row();
}

void TerminalGrid::carriage_return() {
  column_ = 0;
  wrap_pending_ = false;
}

void TerminalGrid::backspace() {
  // With a wrap pending the cursor already stands on the character just written, so only the wrap
  // is cancelled.
  if (column_ > 0 && !wrap_pending_) --column_;
  wrap_pending_ = false;
}

void TerminalGrid::up(int n) {
  row_ = row_ > n ? row_ - n : 0;
  wrap_pending_ = false;
}

void TerminalGrid::to_column(int column) { move(column, row_ + 1); }

void TerminalGrid::erase_to_end() {
  // The cursor may be on a right half, whose left half lies outside the erased range.
  split_wide_at(column_);
  for (int c = column_; c < columns_; ++c) cell(row_, c) = Cell{};
  wrap_pending_ = false;
}

void TerminalGrid::split_wide_at(int column) {
  // A wide character loses both halves when either is written over.
  if (column < 0 || column >= columns_) return;
  // A zero length here means this is a right half, so its left half goes too; the next line
  // handles the opposite case.
  if (cell(row_, column).length == 0 && column > 0) cell(row_, column - 1) = Cell{};
  if (column + 1 < columns_ && cell(row_, column + 1).length == 0) cell(row_, column + 1) = Cell{};
  cell(row_, column) = Cell{};
}

void TerminalGrid::write(std::string_view character, int width) {
  // On a one-column grid a wide character is stored as one cell, which keeps the right half's
  // index inside the row.
  if (width > columns_) width = columns_;
  if (wrap_pending_ || (width == 2 && column_ + 1 >= columns_)) {
    column_ = 0;
    wrap_pending_ = false;
    next_row();
  }
  split_wide_at(column_);
  if (width == 2) {
    split_wide_at(column_ + 1);
    // Marks the right half. text adds no bytes for it, and split_wide_at finds the pair by it.
    cell(row_, column_ + 1).length = 0;
  }
  Cell& written = cell(row_, column_);
  written.length = static_cast<unsigned char>(character.size() < 4 ? character.size() : 4);
  for (std::size_t k = 0; k < written.length; ++k) written.bytes[k] = character[k];
  column_ += width;
  if (column_ >= columns_) {
    column_ = columns_ - 1;
    wrap_pending_ = true;
  }
}

std::size_t TerminalGrid::control_sequence(std::string_view bytes) {
  const ControlSequence seq = read_control_sequence(bytes);
  if (!seq.plain) return seq.length;
  // A missing or zero count means 1, but K and J below test the raw number, where 0 has its own
  // meaning.
  const int n = at_least_one(seq.numbers[0]);
  switch (seq.final_byte) {
    case 'A':
      up(n);
      break;
    case 'G':
      to_column(n);
      break;
    case 'H':
      // The row comes first in the sequence but second in move: ESC [5;10H is move(10, 5).
      move(at_least_one(seq.numbers[1]), n);
      break;
    case 'K':
      if (seq.numbers[0] == 0) erase_to_end();
      break;
    case 'J':
      if (seq.numbers[0] == 2) clear();
      break;
    case 'M':
      delete_lines(n);
      break;
    default:
      break;
  }
  return seq.length;
}

void TerminalGrid::put(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\n') {
      line_feed();
      ++i;
    } else if (b == '\r') {
      carriage_return();
      ++i;
    } else if (b == '\b') {
      backspace();
      ++i;
    } else if (b == '\x1b') {
      i += control_sequence(bytes.substr(i));
    } else if (b < 0x20 || b == 0x7F) {
      ++i;  // no other control character takes a place on the screen
    } else {
      std::size_t n = utf8_ ? utf8_length(b) : 1;
      if (n == 0) n = 1;  // a stray byte takes a place of its own
      std::size_t have = 1;
      // Stops at the first byte that doesn't continue the character, so a cut-off one doesn't
      // swallow what follows.
      while (have < n && i + have < bytes.size() &&
             utf8_continues(static_cast<unsigned char>(bytes[i + have])))
        ++have;
      const std::string_view character = bytes.substr(i, have);
      const int width = character_width(character, utf8_);
      // A character of no width is passed over and leaves the grid as it was.
      if (width > 0) write(character, width);
      i += have;
    }
  }
}

std::string TerminalGrid::text(int row) const {
  std::string s;
  if (row < 1 || row > rows_) return s;
  int last = columns_ - 1;
  while (last >= 0 && at(row - 1, last).blank()) --last;
  for (int c = 0; c <= last; ++c) s.append(at(row - 1, c).bytes, at(row - 1, c).length);
  return s;
}

}  // namespace velundra
