#include "console/screen_copy.h"

#include "console/char_width.h"
#include "console/ecma48.h"
#include "shared/line.h"
#include "shared/utf8.h"

namespace velundra {

namespace {

// The cells of a row up to its last that is not blank.
template <typename Row>
int extent(const Row& row) {
  int n = static_cast<int>(row.size());
  while (n > 0 && row[static_cast<std::size_t>(n - 1)].blank()) --n;
  return n;
}

void cursor_position(std::string& out, int row, int column) {
  Line<24> cup;
  ecma48::cursor_position(cup, row, column);
  out += cup.view();
}

}  // namespace

ScreenCopy::ScreenCopy(int rows, int columns, bool utf8)
    : utf8_(utf8),
      height_(rows > 0 ? rows : 1),
      width_(columns > 0 ? columns : 1),
      rows_(kRows),
      shown_(height_, width_, utf8) {}

// ---- Where the cells of a row land on the terminal ----

// A wide character's left half: the cell after it is the right half.
bool ScreenCopy::wide_pair(const Row& row, int cell) {
  const auto c = static_cast<std::size_t>(cell);
  return row[c].length != 0 && c + 1 < row.size() && row[c + 1].length == 0;
}

int ScreenCopy::width_at(const Row& row, int cell) const {
  const int width = wide_pair(row, cell) ? 2 : 1;
  return width < width_ ? width : width_;
}

// Where a character of that width goes from place p, as the terminal wraps:
// to the next row's start where it does not fit after p on its row.
void ScreenCopy::wrap_for(Place& p, int width) const {
  if (p.column > 0 && p.column + width > width_) {
    ++p.segment;
    p.column = 0;
  }
}

// The place after the first `cells` cells, as the terminal's wrap leaves it.
ScreenCopy::Place ScreenCopy::after(const Row& row, int cells) const {
  if (width_ >= kColumns) return {0, cells};  // every row fits on one
  Place p;
  for (int c = 0; c < cells; c += wide_pair(row, c) ? 2 : 1) {
    const int width = width_at(row, c);
    wrap_for(p, width);
    p.column += width;
  }
  return p;
}

ScreenCopy::Place ScreenCopy::place_of(const Row& row, int cell) const {
  Place p = after(row, cell);
  wrap_for(p, width_at(row, cell));
  return p;
}

ScreenCopy::Place ScreenCopy::cursor_place() const {
  return after(rows_[static_cast<std::size_t>(index())], pending_ ? kColumns : column_);
}

int ScreenCopy::segments(int i) const {
  if (width_ >= kColumns) return 1;
  const Row& row = rows_[static_cast<std::size_t>(i)];
  const int n = extent(row);
  int k = n == 0 ? 1 : after(row, n).segment + 1;
  if (i == index()) {
    const int at_cursor = cursor_place().segment + 1;
    if (at_cursor > k) k = at_cursor;
  }
  return k;
}

int ScreenCopy::start(int i) const {
  if (width_ >= kColumns) return i;
  int s = 0;
  for (int j = 0; j < i; ++j) s += segments(j);
  return s;
}

int ScreenCopy::terminal_column() const { return cursor_place().column + 1; }

int ScreenCopy::terminal_row() const { return start(index()) + cursor_place().segment - top_ + 1; }

// ---- The program's own screen ----

void ScreenCopy::logical_line_feed() {
  if (row_ + 1 < kRows) {
    ++row_;
    return;
  }
  // The last row: the screen scrolls up one row; the top row is kept while
  // the terminal shows it.
  if (watch_ != nullptr) watch_->scrolled_off(text(1));
  rows_.emplace_back();
}

void ScreenCopy::set_cell(int cell, std::string_view bytes, int width) {
  Row& row = rows_[static_cast<std::size_t>(index())];
  // A wide character loses both halves when either is written over.
  const auto split = [&row](int c) {
    const auto k = static_cast<std::size_t>(c);
    if (row[k].length == 0 && k > 0) row[k - 1] = Cell{};
    if (k + 1 < row.size() && row[k + 1].length == 0) row[k + 1] = Cell{};
    row[k] = Cell{};
  };
  split(cell);
  if (width == 2 && cell + 1 < kColumns) {
    split(cell + 1);
    row[static_cast<std::size_t>(cell) + 1].length = 0;
  }
  Cell& c = row[static_cast<std::size_t>(cell)];
  c.length = static_cast<unsigned char>(bytes.size() < 4 ? bytes.size() : 4);
  for (std::size_t k = 0; k < c.length; ++k) c.bytes[k] = bytes[k];
}

// ---- The terminal ----

// To a place the terminal can reach without a pending wrap: a cursor
// position on its rows, or line feeds from its last row for a place below
// it, which scroll the rows above away as the terminal does. A place above
// its first row only a drawing again can show.
void ScreenCopy::go_to(int view_row, int column, std::string& out) {
  if (lost_) return;
  if (view_row < 0) {
    lost_ = true;
    return;
  }
  if (view_row >= height_) {
    if (shown_.row() != height_) {
      cursor_position(out, height_, 1);
      shown_.move(1, height_);
    }
    const long before = shown_.scrolled();
    for (int n = view_row - height_ + 1; n > 0; --n) {
      out += '\n';
      shown_.line_feed();
    }
    top_ += static_cast<int>(shown_.scrolled() - before);
    if (column == 0) return;
    view_row = height_ - 1;
  }
  cursor_position(out, view_row + 1, column + 1);
  shown_.move(column + 1, view_row + 1);
}

// The terminal's cursor to where the copy's stands. Where that is after a
// row's last column, the character before it is written again, which leaves
// the wrap pending there as it was.
void ScreenCopy::place_cursor(std::string& out, bool always) {
  if (lost_) return;
  const Row& row = rows_[static_cast<std::size_t>(index())];
  const Place q = cursor_place();
  const int view_row = start(index()) + q.segment - top_;
  if (q.column < width_) {
    if (always || shown_.row() != view_row + 1 || shown_.column() != q.column + 1 ||
        shown_.wrap_pending())
      go_to(view_row, q.column, out);
    return;
  }
  if (!always && shown_.wrap_pending() && shown_.row() == view_row + 1) return;
  int cell = (pending_ ? kColumns : column_) - 1;
  if (cell > 0 && row[static_cast<std::size_t>(cell)].length == 0) --cell;
  const Cell& c = row[static_cast<std::size_t>(cell)];
  const Place p = place_of(row, cell);
  go_to(start(index()) + p.segment - top_, p.column, out);
  if (lost_) return;
  const std::string_view bytes =
      c.length == 0 ? std::string_view(" ") : std::string_view(c.bytes, c.length);
  out += bytes;
  shown_.write(bytes, c.length == 0 ? 1 : width_at(row, cell));
}

void ScreenCopy::drop_history() {
  while (rows_.size() > static_cast<std::size_t>(kRows)) {
    const int k = segments(0);
    if (k > top_) break;
    top_ -= k;
    rows_.erase(rows_.begin());
  }
}

// Calls shown(view_row, column, cell, width) for each cell of the rows, in
// their order, that lands on the terminal's rows.
template <typename Shown>
void ScreenCopy::each_shown_cell(Shown&& shown) const {
  int first = 0;  // the terminal row of the row's first, from the copy's first
  for (int i = 0; i < static_cast<int>(rows_.size()) && first - top_ < height_; ++i) {
    const Row& row = rows_[static_cast<std::size_t>(i)];
    const int n = extent(row);
    Place p;
    for (int c = 0; c < n; c += wide_pair(row, c) ? 2 : 1) {
      const int width = width_at(row, c);
      wrap_for(p, width);
      const int v = first + p.segment - top_;
      if (v >= 0 && v < height_) shown(v, p.column, row[static_cast<std::size_t>(c)], width);
      p.column += width;
    }
    first += segments(i);
  }
}

void ScreenCopy::render(std::vector<Cell>& cells) const {
  cells.assign(static_cast<std::size_t>(height_) * static_cast<std::size_t>(width_), Cell{});
  each_shown_cell([&](int v, int column, const Cell& cell, int width) {
    if (cell.length == 0) return;  // a right half left alone shows blank
    const std::size_t at = static_cast<std::size_t>(v) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(column);
    cells[at] = cell;
    if (width == 2) cells[at + 1].length = 0;
  });
}

// After each operation: what the terminal shows must be the copy at its
// size, or it is drawn again; then the cursor goes where the copy's stands.
void ScreenCopy::finish(std::string& out) {
  drop_history();
  if (!lost_) {
    std::vector<Cell> want;
    render(want);
    for (int r = 0; r < height_ && !lost_; ++r)
      for (int c = 0; c < width_; ++c)
        if (!(shown_.at(r, c) ==
              want[static_cast<std::size_t>(r) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(c)])) {
          lost_ = true;
          break;
        }
  }
  place_cursor(out);
  if (lost_) out += draw();
}

// ---- The operations ----

void ScreenCopy::clear(std::string& out) {
  rows_.assign(static_cast<std::size_t>(kRows), Row{});
  row_ = column_ = 0;
  pending_ = false;
  top_ = 0;
  // ED 2 (erase the whole display), then CUP (cursor home).
  out += ecma48::kClearAndHome;
  shown_.clear();
  shown_.move(1, 1);
  lost_ = false;
  finish(out);
}

void ScreenCopy::move(int column, int row, std::string& out) {
  column_ = column < 1 ? 0 : column > kColumns ? kColumns - 1 : column - 1;
  row_ = row < 1 ? 0 : row > kRows ? kRows - 1 : row - 1;
  pending_ = false;
  if (!lost_) {
    // The position itself where the terminal takes it to the same place.
    const Place q = cursor_place();
    const int view_row = start(index()) + q.segment - top_;
    const int r = row < height_ ? row - 1 : height_ - 1;
    const int c = column < width_ ? column - 1 : width_ - 1;
    if (q.column < width_ && view_row == r && q.column == c) {
      cursor_position(out, row, column);
      shown_.move(column, row);
    }
  }
  finish(out);
}

void ScreenCopy::delete_line(std::string& out) {
  const int i = index();
  const int k = segments(i);
  const int first = start(i) - top_;
  rows_.erase(rows_.begin() + i);
  rows_.emplace_back();
  pending_ = false;
  if (!lost_ && first < height_) {
    if (first < 0) {
      lost_ = true;
    } else {
      // DL takes the terminal's row of the cursor: every row the deleted
      // one took goes.
      if (shown_.row() != first + 1) go_to(first, shown_.column() - 1, out);
      for (int n = 0; n < k && n < height_ - first; ++n) {
        out += ecma48::kDeleteLine;
        shown_.delete_lines(1);
      }
      // Whether DL also moves the cursor to column 1 differs between
      // terminals: say where it is.
      if (!lost_ && shown_.column() != 1) go_to(first, shown_.column() - 1, out);
    }
  }
  finish(out);
}

void ScreenCopy::blank_wide_at(int cell, std::string& out) {
  Row& row = rows_[static_cast<std::size_t>(index())];
  if (row[static_cast<std::size_t>(cell)].length == 0 && cell > 0) --cell;
  if (!wide_pair(row, cell)) return;
  if (!lost_) {
    const Place p = place_of(row, cell);
    go_to(start(index()) + p.segment - top_, p.column, out);
    if (!lost_) {
      out += "  ";
      const long before = shown_.scrolled();
      shown_.write(" ", 1);
      shown_.write(" ", 1);
      top_ += static_cast<int>(shown_.scrolled() - before);
    }
  }
  row[static_cast<std::size_t>(cell)] = Cell{};
  row[static_cast<std::size_t>(cell) + 1] = Cell{};
}

void ScreenCopy::put_char(std::string_view bytes, int width, std::string& out) {
  // A full row continues on the next, and a wide character that finds only
  // the last column left goes there whole.
  if (pending_ || (width == 2 && column_ + 1 >= kColumns)) {
    column_ = 0;
    pending_ = false;
    logical_line_feed();
  }
  // A character written over half of a wide one: terminals differ on what
  // becomes of the other half, so the wide one is blanked first. (A blank
  // over either half leaves both blank everywhere.)
  if (bytes != " ") {
    blank_wide_at(column_, out);
    if (width == 2 && column_ + 1 < kColumns) blank_wide_at(column_ + 1, out);
  }
  set_cell(column_, bytes, width);
  const Row& row = rows_[static_cast<std::size_t>(index())];
  if (!lost_) {
    const Place p = place_of(row, column_);
    const int view_row = start(index()) + p.segment - top_;
    const int shown_width = width < width_ ? width : width_;
    // Where the terminal puts it by itself.
    int r = shown_.row() - 1;
    int c = shown_.column() - 1;
    if (shown_.wrap_pending() || (shown_width == 2 && c + 1 >= width_)) {
      ++r;
      c = 0;
    }
    if (r != view_row || c != p.column) go_to(view_row, p.column, out);
    if (!lost_) {
      out += bytes;
      const long before = shown_.scrolled();
      shown_.write(bytes, shown_width);
      top_ += static_cast<int>(shown_.scrolled() - before);
    }
  }
  column_ += width;
  if (column_ >= kColumns) {
    column_ = kColumns - 1;
    pending_ = true;
  }
}

void ScreenCopy::line_break(std::string& out) {
  column_ = 0;
  pending_ = false;
  logical_line_feed();
  const int view_row = start(index()) - top_;
  if (!lost_ && view_row == shown_.row() && view_row <= height_) {
    out += '\n';
    const long before = shown_.scrolled();
    shown_.line_feed();
    top_ += static_cast<int>(shown_.scrolled() - before);
  } else {
    go_to(view_row, 0, out);
  }
}

void ScreenCopy::carriage_return(std::string& out) {
  column_ = 0;
  pending_ = false;
  const int view_row = start(index()) - top_;
  if (!lost_ && view_row == shown_.row() - 1) {
    out += '\r';
    shown_.carriage_return();
  } else {
    go_to(view_row, 0, out);
  }
}

void ScreenCopy::backspace(std::string& out) {
  if (column_ > 0 && !pending_) --column_;
  pending_ = false;
  const Place q = cursor_place();
  const int view_row = start(index()) + q.segment - top_;
  // BS only where every terminal takes it the same way: within a row, with
  // no wrap pending.
  const int back = shown_.column() > 1 ? shown_.column() - 2 : 0;
  if (!lost_ && !shown_.wrap_pending() && q.column < width_ && view_row == shown_.row() - 1 &&
      q.column == back) {
    out += '\b';
    shown_.backspace();
  } else {
    place_cursor(out);
  }
}

void ScreenCopy::cursor_control(const ControlSequence& seq, std::string_view original,
                                std::string& out) {
  const int n = seq.numbers[0] == 0 ? 1 : seq.numbers[0];
  // Where the terminal takes the cursor by itself.
  int r = shown_.row() - 1;
  int c = shown_.column() - 1;
  if (seq.final_byte == ecma48::kCursorUp) {
    row_ = row_ > n ? row_ - n : 0;
    r = r > n ? r - n : 0;
  } else {
    column_ = n < kColumns ? n - 1 : kColumns - 1;
    c = n < width_ ? n - 1 : width_ - 1;
  }
  pending_ = false;
  const Place q = cursor_place();
  const int view_row = start(index()) + q.segment - top_;
  if (!lost_ && q.column < width_ && view_row == r && q.column == c) {
    out += original;
    shown_.put(original);
  } else {
    place_cursor(out);
  }
}

void ScreenCopy::erase_to_end(std::string_view original, std::string& out) {
  Row& row = rows_[static_cast<std::size_t>(index())];
  if (column_ > 0 && row[static_cast<std::size_t>(column_)].length == 0)
    row[static_cast<std::size_t>(column_ - 1)] = Cell{};
  for (int c = column_; c < kColumns; ++c) row[static_cast<std::size_t>(c)] = Cell{};
  pending_ = false;
  // From where the cell at the cursor would be drawn.
  const Place p = place_of(row, column_);
  const int view_row = start(index()) + p.segment - top_;
  if (!lost_ &&
      (shown_.row() != view_row + 1 || shown_.column() != p.column + 1 || shown_.wrap_pending()))
    go_to(view_row, p.column, out);
  if (!lost_) {
    out += original;
    shown_.erase_to_end();
  }
}

std::size_t ScreenCopy::put_sequence(std::string_view bytes, std::string& out) {
  const ControlSequence seq = read_control_sequence(bytes);
  const std::string_view original = bytes.substr(0, seq.length);
  if (seq.plain &&
      (seq.final_byte == ecma48::kCursorUp || seq.final_byte == ecma48::kCursorColumn)) {
    cursor_control(seq, original, out);
  } else if (seq.plain && seq.final_byte == ecma48::kEraseInLine && seq.numbers[0] == 0) {
    erase_to_end(original, out);
  } else if (!lost_) {
    out += original;  // takes no place
  }
  return seq.length;
}

std::size_t ScreenCopy::put_text(std::string_view bytes, std::string& out) {
  const auto b = static_cast<unsigned char>(bytes[0]);
  std::size_t length = utf8_ ? utf8_length(b) : 1;
  if (length == 0) length = 1;  // a stray byte takes a place of its own
  std::size_t have = 1;
  while (have < length && have < bytes.size() &&
         utf8_continues(static_cast<unsigned char>(bytes[have])))
    ++have;
  const std::string_view character = bytes.substr(0, have);
  const int width = character_width(character, utf8_);
  if (width > 0) {
    put_char(character, width, out);
  } else if (!lost_) {
    out += character;  // a mark on the character before: no cell of its own
  }
  return have;
}

void ScreenCopy::put(std::string_view bytes, std::string& out) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\n') {  // the terminal's output processing adds the carriage return
      line_break(out);
      ++i;
    } else if (b == '\r') {
      carriage_return(out);
      ++i;
    } else if (b == '\b') {
      backspace(out);
      ++i;
    } else if (b == ecma48::kEsc) {
      i += put_sequence(bytes.substr(i), out);
    } else if (b < 0x20 || b == 0x7F) {
      ++i;  // no other control character is sent: none takes a place here
    } else {
      i += put_text(bytes.substr(i), out);
    }
  }
  finish(out);
}

void ScreenCopy::resize(int rows, int columns) {
  height_ = rows > 0 ? rows : 1;
  width_ = columns > 0 ? columns : 1;
  shown_ = TerminalGrid(height_, width_, utf8_);
  lost_ = true;
}

std::string ScreenCopy::draw() {
  // The rows from the cursor's up, as many as the terminal holds.
  const int cursor_row = start(index()) + cursor_place().segment;
  top_ = cursor_row < height_ ? 0 : cursor_row - height_ + 1;
  drop_history();
  // ED 2 and CUP home, then each terminal row that holds something at its
  // CUP, then the cursor.
  std::string s(ecma48::kClearAndHome);
  int last_row = -1;
  each_shown_cell([&](int v, int, const Cell& cell, int) {
    if (v != last_row) {  // a row's text starts at column 1
      last_row = v;
      cursor_position(s, v + 1, 1);
    }
    s.append(cell.length == 0 ? std::string_view(" ") : std::string_view(cell.bytes, cell.length));
  });
  shown_ = TerminalGrid(height_, width_, utf8_);
  shown_.put(s);
  lost_ = false;
  place_cursor(s, true);
  return s;
}

std::string ScreenCopy::text(int row) const {
  std::string s;
  if (row < 1 || row > kRows) return s;
  const Row& r =
      rows_[rows_.size() - static_cast<std::size_t>(kRows) + static_cast<std::size_t>(row - 1)];
  const int n = extent(r);
  for (int c = 0; c < n; ++c)
    s.append(r[static_cast<std::size_t>(c)].bytes, r[static_cast<std::size_t>(c)].length);
  return s;
}

std::vector<std::string> ScreenCopy::shown() const {
  std::vector<Cell> cells;
  render(cells);
  std::vector<std::string> rows;
  for (int r = 0; r < height_; ++r) {
    std::string s;
    int last = width_ - 1;
    const auto at = [&](int c) -> const Cell& {
      return cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(c)];
    };
    while (last >= 0 && at(last).blank()) --last;
    for (int c = 0; c <= last; ++c) s.append(at(c).bytes, at(c).length);
    rows.push_back(s);
  }
  return rows;
}

}  // namespace velundra
