#include "console/terminal_frame.h"

#include <algorithm>
#include <climits>

namespace velundra {

namespace {

const ScreenCell kBlank{};

}  // namespace

TerminalFrame::TerminalFrame(int rows, int columns, bool break_at_spaces, TerminalOutput& out)
    : out_(out),
      breaks_(break_at_spaces),
      layouts_(static_cast<std::size_t>(ProgramScreen::kKept)),
      first_line_(static_cast<std::size_t>(ProgramScreen::kKept), 0) {
  resize(rows, columns);
}

void TerminalFrame::resize(int rows, int columns) {
  height_ = std::clamp(rows, 1, ProgramScreen::kMaxTerminalRows);
  width_ = std::clamp(columns, 1, kMaxColumns);
  cells_.assign(static_cast<std::size_t>(height_) * static_cast<std::size_t>(width_), kBlank);
  base_ = 0;
  known_ = false;
}

void TerminalFrame::start_blank() {
  out_.clear();
  std::fill(cells_.begin(), cells_.end(), kBlank);
  base_ = 0;
  cur_row_ = cur_col_ = 0;
  known_ = true;
}

// True where the row now takes another number of terminal rows. The rows it
// took up to the terminal's first are kept (kept_above): those have been
// sent, and the terminal cannot take them back, so the rows below it stay
// in view.
bool TerminalFrame::lay_out(const ProgramScreen& screen, long id, bool kept_above) {
  RowLayout& layout = layouts_[ProgramScreen::slot(id)];
  const int before = layout.count;
  if (width_ >= ProgramScreen::kColumns) {  // every row fits on one
    layout.count = 1;
    layout.starts[0] = 0;
    return before != 1;
  }
  const ProgramScreen::Row& row = screen.row_by_id(id);
  int cells = ProgramScreen::extent(row);
  if (id == screen.cursor_id()) {
    // The cursor's cell has its place too.
    const int need = screen.wrap_pending() ? ProgramScreen::kColumns : screen.column();
    cells = std::max(cells, need);
  }
  lay_out_row(row, cells, width_, breaks_, layout);
  const long above = top_ - first_line_[ProgramScreen::slot(id)] + 1;
  if (kept_above && layout.count < before && layout.count < above) {
    const int keep = static_cast<int>(std::min<long>(before, above));
    while (layout.count < keep)  // terminal rows of nothing
      layout.starts[layout.count++] = static_cast<std::uint8_t>(ProgramScreen::kColumns);
  }
  return before != layout.count;
}

void TerminalFrame::number_rows(const ProgramScreen& screen, long from) {
  for (long id = std::max(from, screen.oldest() + 1); id <= screen.newest(); ++id) {
    const std::size_t before = ProgramScreen::slot(id - 1);
    first_line_[ProgramScreen::slot(id)] = first_line_[before] + layouts_[before].count;
  }
}

void TerminalFrame::lay_out_all(const ProgramScreen& screen) {
  for (long id = screen.oldest(); id <= screen.newest(); ++id) lay_out(screen, id, false);
  first_line_[ProgramScreen::slot(screen.oldest())] = 0;
  number_rows(screen, screen.oldest() + 1);
  laid_newest_ = screen.newest();
}

long TerminalFrame::cursor_line(const ProgramScreen& screen, int& column) const {
  const std::size_t s = ProgramScreen::slot(screen.cursor_id());
  const int cell = screen.wrap_pending() ? ProgramScreen::kColumns : screen.column() - 1;
  const RowPlace p = place_in_row(layouts_[s], cell);
  column = std::min(p.column, width_);
  return first_line_[s] + p.row;
}

void TerminalFrame::go(int v, int x, bool for_text) {
  if (cur_row_ == v && cur_col_ == x) return;
  // Text written with a wrap pending goes on at the next row's start by
  // itself, as the terminal wraps a long line (which it then knows as one).
  if (for_text && cur_col_ == width_ && v == cur_row_ + 1 && x == 0 && v < height_) {
    cur_row_ = v;
    cur_col_ = 0;
    return;
  }
  // Terminals differ on a line feed with a wrap pending: a position then.
  if (x == 0 && v == cur_row_ + 1 && cur_col_ < width_) {
    out_.line_feed();  // to the next row's start, as a line break goes
  } else {
    out_.move(v + 1, x + 1);
  }
  cur_row_ = v;
  cur_col_ = x;
}

// Cells [x0, x1) of terminal row v, from cell `first` of the row on.
void TerminalFrame::write_cells(int v, const ProgramScreen::Row& row, int first, int x0, int x1) {
  char bytes[4 * kMaxColumns];
  std::size_t n = 0;
  ScreenCell* now = line_cells(v);
  for (int x = x0; x < x1; ++x) {
    const int c = first + x;
    const ScreenCell& cell =
        c < ProgramScreen::kColumns ? row[static_cast<std::size_t>(c)] : kBlank;
    now[x] = cell;
    if (cell.length == 1) {
      bytes[n++] = cell.bytes[0];
    } else {
      for (int k = 0; k < cell.length; ++k) bytes[n++] = cell.bytes[k];
    }
  }
  go(v, x0, true);
  out_.text(std::string_view(bytes, n));
  cur_col_ = x1;  // at width_: the wrap pending
}

// The first and the last column where `now` differs from `shown` cells of
// text and blanks after them; width_ for the first where none does.
int TerminalFrame::first_difference(const ScreenCell* text, int shown,
                                    const ScreenCell* now) const {
  int a = 0;
  while (a < shown && text[a] == now[a]) ++a;
  if (a < shown) return a;
  while (a < width_ && now[a] == kBlank) ++a;
  return a;
}

int TerminalFrame::last_difference(const ScreenCell* text, int shown, const ScreenCell* now) const {
  int b = width_ - 1;
  while (b >= shown && now[b] == kBlank) --b;
  while (b >= 0 && b < shown && text[b] == now[b]) --b;
  return b;
}

// Terminal row v made to show cells [first, last) of the row (blank beyond
// them; the whole row blank without one).
void TerminalFrame::diff_line(int v, const ProgramScreen::Row* row, int first, int last) {
  const int shown = row == nullptr ? 0 : std::min(last - first, width_);
  const ScreenCell* text = row == nullptr ? nullptr : row->data() + first;
  const auto want = [&](int x) -> const ScreenCell& { return x < shown ? text[x] : kBlank; };
  ScreenCell* now = line_cells(v);
  int a = first_difference(text, shown, now);
  if (a == width_) return;
  // Where the row before ended in a pending wrap, the text goes on from
  // this row's start, so that the terminal knows the two as one line.
  if (cur_col_ == width_ && cur_row_ + 1 == v && a < shown) a = 0;
  int b = last_difference(text, shown, now);
  // Both halves of a wide character are written, here and on the terminal:
  // terminals differ on what becomes of a half written over.
  while (a > 0 && (want(a).length == 0 || now[a].length == 0)) --a;
  while (b + 1 < width_ && (want(b).width == 2 || now[b].width == 2)) ++b;
  int end = shown;  // the row's text on the terminal row
  while (end > 0 && want(end - 1).blank()) --end;
  if (b < end) {
    write_cells(v, *row, first, a, b + 1);
    return;
  }
  if (a < end) write_cells(v, *row, first, a, end);
  const int from = std::max(a, end);
  go(v, from);
  out_.erase_to_end();
  std::fill(now + from, now + width_, kBlank);
}

void TerminalFrame::diff_rows(const ProgramScreen& screen, long from, long to, bool to_end) {
  const long last = to_end ? screen.newest() : std::min(to, screen.newest());
  for (long id = std::max(from, screen.oldest()); id <= last; ++id) {
    const std::size_t s = ProgramScreen::slot(id);
    const long line = first_line_[s] - top_;
    if (line >= height_) return;
    const RowLayout& layout = layouts_[s];
    for (int k = 0; k < layout.count; ++k) {
      const long v = line + k;
      if (v < 0) continue;
      if (v >= height_) return;
      diff_line(static_cast<int>(v), &screen.row_by_id(id), layout.start(k),
                layout.end(k, ProgramScreen::kColumns));
    }
  }
  if (!to_end) return;
  const std::size_t s = ProgramScreen::slot(screen.newest());
  for (long v = std::max(0L, first_line_[s] + layouts_[s].count - top_); v < height_; ++v)
    diff_line(static_cast<int>(v), nullptr, 0, 0);
}

// A wrap pending on the bottom row, and the line below it the same row's
// text going on.
bool TerminalFrame::continues_below(const ProgramScreen& screen) const {
  if (cur_row_ != height_ - 1 || cur_col_ != width_) return false;
  const long below = top_ + height_;
  long id = screen.newest();
  while (id > screen.oldest() && first_line_[ProgramScreen::slot(id)] > below) --id;
  const std::size_t s = ProgramScreen::slot(id);
  const int k = static_cast<int>(below - first_line_[s]);
  if (k < 1 || k >= layouts_[s].count) return false;
  const ProgramScreen::Row& row = screen.row_by_id(id);
  for (int c = layouts_[s].start(k); c < layouts_[s].end(k, ProgramScreen::kColumns); ++c)
    if (!row[static_cast<std::size_t>(c)].blank()) return true;
  return false;
}

// The terminal row that shows `line`, made to show it.
void TerminalFrame::diff_line_at(const ProgramScreen& screen, long line) {
  long id = screen.newest();
  while (id > screen.oldest() && first_line_[ProgramScreen::slot(id)] > line) --id;
  const std::size_t s = ProgramScreen::slot(id);
  const int k = static_cast<int>(line - first_line_[s]);
  const int v = static_cast<int>(line - top_);
  if (k < 0 || k >= layouts_[s].count) {
    diff_line(v, nullptr, 0, 0);
    return;
  }
  diff_line(v, &screen.row_by_id(id), layouts_[s].start(k),
            layouts_[s].end(k, ProgramScreen::kColumns));
}

void TerminalFrame::scroll(int n) {
  // From the bottom row, out of a pending wrap: terminals differ on a line
  // feed there.
  if (cur_row_ != height_ - 1 || cur_col_ == width_) out_.move(height_, 1);
  for (int k = 0; k < n; ++k) {
    out_.line_feed();
    base_ = (base_ + 1) % height_;
    std::fill(line_cells(height_ - 1), line_cells(height_ - 1) + width_, kBlank);
  }
  cur_row_ = height_ - 1;
  cur_col_ = 0;
}

// The terminal's cursor to where the screen's stands. After a terminal row's
// last column, the character there is written again, which leaves the wrap
// pending as the screen's is.
void TerminalFrame::place_cursor(const ProgramScreen& screen) {
  int x = 0;
  const int v = static_cast<int>(cursor_line(screen, x) - top_);
  if (x < width_) {
    go(v, x);
    return;
  }
  if (cur_row_ == v && cur_col_ == width_) return;
  x = width_ - 1;
  if (x > 0 && frame(v, x).length == 0) --x;
  const ScreenCell cell = frame(v, x);
  go(v, x);
  out_.text(std::string_view(cell.bytes, cell.length));
  cur_col_ = width_;
}

void TerminalFrame::present(ProgramScreen& screen) {
  const ProgramScreen::Changes changes = screen.take_changes();
  if (changes.cleared || !known_) {
    redraw(screen, height_, width_);
    return;
  }
  // Lay out the rows that changed, the new ones and those the cursor left
  // and reached; where one now takes another number of terminal rows, every
  // row below it moves.
  long moved = LONG_MAX;
  const long laid_before = laid_newest_;
  for (long id = std::max(laid_newest_ + 1, screen.oldest()); id <= screen.newest(); ++id) {
    lay_out(screen, id);
    moved = std::min(moved, id);
  }
  laid_newest_ = screen.newest();
  const bool any = changes.from <= changes.to;
  for (long id = std::max(changes.from, screen.oldest()); any && id <= changes.to; ++id)
    if (lay_out(screen, id)) moved = std::min(moved, id);
  const long fresh = laid_before + 1;  // the rows laid out above, new or changed
  for (const long id : {laid_cursor_, screen.cursor_id()})
    if (id >= screen.oldest() && id < fresh && !(any && id >= changes.from && id <= changes.to) &&
        lay_out(screen, id))
      moved = std::min(moved, id);
  if (moved != LONG_MAX) number_rows(screen, moved);

  const bool to_end = moved != LONG_MAX;
  if (any || to_end)
    diff_rows(screen, any ? std::min(changes.from, moved) : moved, changes.to, to_end);
  int column = 0;
  const long line = cursor_line(screen, column);
  if (line < top_) {  // above the terminal's first row: only a redraw shows it
    redraw(screen, height_, width_);
    return;
  }
  scroll_down_to(screen, line);
  drop_rows_above_view(screen);
  place_cursor(screen);
  laid_cursor_ = screen.cursor_id();
}

// Below the terminal's last row: the rows scroll up one at a time into the
// terminal's scrollback, each new bottom row drawn as it comes, until `line`
// is the last.
void TerminalFrame::scroll_down_to(const ProgramScreen& screen, long line) {
  for (long n = line - top_ - height_ + 1; n > 0; --n) {
    if (continues_below(screen)) {
      // The terminal wraps the text there onto a new bottom row itself,
      // which scrolls it and keeps the two rows one line.
      base_ = (base_ + 1) % height_;
      std::fill(line_cells(height_ - 1), line_cells(height_ - 1) + width_, kBlank);
      cur_row_ = height_ - 2;
    } else {
      scroll(1);
    }
    ++top_;
    diff_line_at(screen, top_ + height_ - 1);
  }
}

// Rows above the screen that the terminal shows no more are forgotten.
void TerminalFrame::drop_rows_above_view(ProgramScreen& screen) const {
  while (screen.oldest() < screen.first() &&
         first_line_[ProgramScreen::slot(screen.oldest())] +
                 layouts_[ProgramScreen::slot(screen.oldest())].count <=
             top_)
    screen.drop_history(screen.oldest() + 1);
}

std::string TerminalFrame::shown(int row) const {
  std::string s;
  if (row < 1 || row > height_) return s;
  const ScreenCell* cells = cells_.data() + static_cast<std::size_t>((base_ + row - 1) % height_) *
                                                static_cast<std::size_t>(width_);
  int n = width_;
  while (n > 0 && cells[n - 1].blank()) --n;
  for (int x = 0; x < n; ++x)
    s.append(cells[x].length == 0 ? "" : std::string_view(cells[x].bytes, cells[x].length));
  return s;
}

void TerminalFrame::redraw(ProgramScreen& screen, int rows, int columns, bool from_top) {
  (void)screen.take_changes();
  if (rows != height_ || columns != width_ || cells_.empty()) resize(rows, columns);
  start_blank();
  lay_out_all(screen);
  int column = 0;
  const long line = cursor_line(screen, column);
  top_ = from_top ? first_line_[ProgramScreen::slot(screen.first())]
                  : std::max(0L, line - height_ + 1);
  diff_rows(screen, screen.oldest(), screen.newest(), true);
  scroll_down_to(screen, line);
  drop_rows_above_view(screen);
  place_cursor(screen);
  laid_cursor_ = screen.cursor_id();
}

}  // namespace velundra
