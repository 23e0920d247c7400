#include "console/screen_copy.h"

#include "console/char_width.h"
#include "shared/line.h"

namespace velundra {

namespace {

std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// A control sequence at the start of bytes, which begin with ESC: ESC [,
// parameter bytes, intermediate bytes, a final byte.
struct Sequence {
  std::size_t length = 1;  // an ESC that begins none: itself alone
  bool plain = false;      // CSI, one number or none, no intermediates, whole
  int number = 0;
  char final_byte = 0;
};

bool in_range(char c, char low, char high) { return c >= low && c <= high; }

Sequence read_sequence(std::string_view bytes) {
  Sequence seq;
  if (bytes.size() < 2 || bytes[1] != '[') return seq;
  std::size_t i = 2;
  bool digits_only = true;
  for (; i < bytes.size() && in_range(bytes[i], 0x30, 0x3F); ++i) {
    digits_only = digits_only && in_range(bytes[i], '0', '9');
    if (digits_only && seq.number < 10000) seq.number = seq.number * 10 + (bytes[i] - '0');
  }
  const std::size_t parameters_end = i;
  while (i < bytes.size() && in_range(bytes[i], 0x20, 0x2F)) ++i;
  seq.length = i == bytes.size() ? i : i + 1;  // cut off at the end: taken whole
  if (i == bytes.size()) return seq;
  seq.final_byte = bytes[i];
  seq.plain = digits_only && i == parameters_end;
  return seq;
}

}  // namespace

ScreenCopy::ScreenCopy(int rows, int columns, bool utf8)
    : rows_(rows > 0 ? rows : 1),
      columns_(columns > 0 ? columns : 1),
      stride_(columns_),
      utf8_(utf8),
      cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_)) {}

void ScreenCopy::blank_row(int row) {
  for (int c = 0; c < stride_; ++c) at(row, c) = Cell{};
}

void ScreenCopy::clear() {
  for (int r = 0; r < rows_; ++r) blank_row(r);
  row_ = column_ = 0;
  wrap_pending_ = false;
}

void ScreenCopy::move(int column, int row) {
  column_ = column < 1 ? 0 : column > columns_ ? columns_ - 1 : column - 1;
  row_ = row < 1 ? 0 : row > rows_ ? rows_ - 1 : row - 1;
  wrap_pending_ = false;
}

void ScreenCopy::delete_line() {
  for (int r = row_; r + 1 < rows_; ++r) {
    for (int c = 0; c < stride_; ++c) at(r, c) = at(r + 1, c);
  }
  blank_row(rows_ - 1);
  wrap_pending_ = false;
}

void ScreenCopy::line_feed() {
  if (row_ + 1 < rows_) {
    ++row_;
    return;
  }
  // The last row: everything scrolls up one row.
  for (int r = 0; r + 1 < rows_; ++r) {
    for (int c = 0; c < stride_; ++c) at(r, c) = at(r + 1, c);
  }
  blank_row(rows_ - 1);
}

void ScreenCopy::resize(int rows, int columns) {
  rows = rows > 0 ? rows : 1;
  columns = columns > 0 ? columns : 1;
  const int stride = columns > stride_ ? columns : stride_;
  const int dropped = row_ >= rows ? row_ - rows + 1 : 0;
  std::vector<Cell> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(stride));
  for (int r = 0; r < rows && r + dropped < rows_; ++r) {
    for (int c = 0; c < stride_; ++c)
      cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(stride) +
            static_cast<std::size_t>(c)] = at(r + dropped, c);
  }
  cells_.swap(cells);
  rows_ = rows;
  columns_ = columns;
  stride_ = stride;
  row_ -= dropped;
  if (column_ >= columns_) {
    column_ = columns_ - 1;
    wrap_pending_ = false;
  }
}

void ScreenCopy::split_wide_at(int column) {
  // A wide character loses both halves when either is written over.
  if (column < 0 || column >= columns_) return;
  if (at(row_, column).length == 0 && column > 0) at(row_, column - 1) = Cell{};
  if (column + 1 < columns_ && at(row_, column + 1).length == 0) at(row_, column + 1) = Cell{};
  at(row_, column) = Cell{};
}

void ScreenCopy::put_char(std::string_view bytes) {
  const int width = character_width(bytes, utf8_);
  if (width == 0) return;  // a mark on the character before: no cell of its own
  if (wrap_pending_ || (width == 2 && column_ + 1 >= columns_ && columns_ > 1)) {
    column_ = 0;
    line_feed();
    wrap_pending_ = false;
  }
  split_wide_at(column_);
  if (width == 2 && column_ + 1 < columns_) {
    split_wide_at(column_ + 1);
    at(row_, column_ + 1).length = 0;
  }
  Cell& cell = at(row_, column_);
  cell.length = static_cast<unsigned char>(bytes.size() < 4 ? bytes.size() : 4);
  for (std::size_t k = 0; k < cell.length; ++k) cell.bytes[k] = bytes[k];
  column_ += width;
  if (column_ >= columns_) {
    column_ = columns_ - 1;
    wrap_pending_ = true;
  }
}

std::size_t ScreenCopy::control_sequence(std::string_view bytes) {
  const Sequence seq = read_sequence(bytes);
  if (!seq.plain) return seq.length;
  const int count = seq.number == 0 ? 1 : seq.number;
  if (seq.final_byte == 'A') {  // CUU
    row_ = row_ > count ? row_ - count : 0;
    wrap_pending_ = false;
  } else if (seq.final_byte == 'G') {  // CHA
    column_ = count < columns_ ? count - 1 : columns_ - 1;
    wrap_pending_ = false;
  } else if (seq.final_byte == 'K' && seq.number == 0) {  // EL: from the cursor to the row's end
    split_wide_at(column_);
    for (int c = column_; c < stride_; ++c)
      at(row_, c) = Cell{};  // what a narrower window hides too
    wrap_pending_ = false;
  }
  return seq.length;
}

void ScreenCopy::put(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\n') {  // the terminal's output processing adds the carriage return
      column_ = 0;
      wrap_pending_ = false;
      line_feed();
      ++i;
    } else if (b == '\r') {
      column_ = 0;
      wrap_pending_ = false;
      ++i;
    } else if (b == '\b') {
      if (column_ > 0 && !wrap_pending_) --column_;
      wrap_pending_ = false;
      ++i;
    } else if (b == 0x1B) {
      i += control_sequence(bytes.substr(i));
    } else if (b < 0x20 || b == 0x7F) {
      ++i;  // no other control character takes a place on the screen
    } else {
      std::size_t n = utf8_ ? utf8_length(b) : 1;
      std::size_t have = 1;
      while (have < n && i + have < bytes.size() &&
             (static_cast<unsigned char>(bytes[i + have]) & 0xC0) == 0x80)
        ++have;
      put_char(bytes.substr(i, have));
      i += have;
    }
  }
}

std::string ScreenCopy::text(int row) const {
  std::string s;
  if (row < 1 || row > rows_) return s;
  int last = columns_ - 1;
  // A wide character whose right half a narrower window cuts off is not shown.
  if (last + 1 < stride_ && at(row - 1, last + 1).length == 0) --last;
  while (last >= 0 && at(row - 1, last).length == 1 && at(row - 1, last).bytes[0] == ' ') --last;
  for (int c = 0; c <= last; ++c) s.append(at(row - 1, c).bytes, at(row - 1, c).length);
  return s;
}

std::string ScreenCopy::draw() const {
  // ED 2 and CUP home, then each row that holds something at its CUP, then
  // CUP to where the cursor was.
  std::string s = "\x1b[2J\x1b[H";
  for (int r = 1; r <= rows_; ++r) {
    const std::string row = text(r);
    if (row.empty()) continue;
    Line<24> cup;
    cup << "\x1b[" << r << ";1H";
    s += cup.view();
    s += row;
  }
  // A pending wrap is no place a CUP can reach: the row's last character
  // is written again from its own column, which leaves the wrap pending.
  int last = column_;
  if (wrap_pending_ && last > 0 && at(row_, last).length == 0) --last;
  Line<24> cup;
  cup << "\x1b[" << row() << ";" << last + 1 << "H";
  s += cup.view();
  if (wrap_pending_) s.append(at(row_, last).bytes, at(row_, last).length);
  return s;
}

}  // namespace velundra
