#include "console/screen_copy.h"

#include "shared/line.h"

namespace velundra {

namespace {

std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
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

void ScreenCopy::put_char(std::string_view bytes) {
  if (wrap_pending_) {
    column_ = 0;
    line_feed();
    wrap_pending_ = false;
  }
  Cell& cell = at(row_, column_);
  cell.length = static_cast<unsigned char>(bytes.size() < 4 ? bytes.size() : 4);
  for (std::size_t k = 0; k < cell.length; ++k) cell.bytes[k] = bytes[k];
  if (column_ + 1 < columns_) {
    ++column_;
  } else {
    wrap_pending_ = true;
  }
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
  Line<24> cup;
  cup << "\x1b[" << row() << ";" << column() << "H";
  s += cup.view();
  return s;
}

}  // namespace velundra
