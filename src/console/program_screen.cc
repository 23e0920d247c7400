/*
 * Keeps the program's screen as a ring of rows found by id, so a scroll advances first_ and blanks
 * one row instead of copying the others. Text enters through put() or put_ascii(), which leave a
 * wrap pending once the last column is filled; the next character then goes through line_feed().
 * Writes, erasures and scrolls widen a single range of changed ids, which take_changes() hands
 * over and resets, while cursor moves alone record nothing.
 */
#include "console/program_screen.h"

#include <algorithm>

namespace velundra {

ProgramScreen::ProgramScreen() : rows_(static_cast<std::size_t>(kKept)) {}

int ProgramScreen::extent(const Row& row) {
  // A written space equals a default cell and is trimmed too; the right half of a wide character
  // has length 0, so it counts as content.
  int n = kColumns;
  while (n > 0 && row[static_cast<std::size_t>(n - 1)].blank()) --n;
  return n;
}

void ProgramScreen::changed(long id) {
  // An empty range has to below from. One range covers everything: changes to rows 3 and 9 report
  // 3 to 9.
  if (changes_.to < changes_.from) {
    changes_.from = changes_.to = id;
    return;
  }
  changes_.from = std::min(changes_.from, id);
  changes_.to = std::max(changes_.to, id);
}

ProgramScreen::Changes ProgramScreen::take_changes() {
  const Changes c = changes_;
  changes_ = Changes{};
  return c;
}

void ProgramScreen::clear() {
  // New ids, so that nothing laid out for the old rows is taken for the new.
  first_ = oldest_ = newest() + 1;
  cleared_at_ = first_;
  for (long id = first_; id <= newest(); ++id) rows_[slot(id)] = Row{};
  row_ = column_ = 0;
  pending_ = false;
  // Changes noted earlier name ids that are no longer kept, so the cleared flag replaces them.
  changes_ = Changes{};
  changes_.cleared = true;
}

void ProgramScreen::move(int column, int row) {
  column_ = std::clamp(column, 1, kColumns) - 1;
  row_ = std::clamp(row, 1, kRows) - 1;
  pending_ = false;
}

void ProgramScreen::delete_line() {
  // Contents move between ids while the ids stay, so every row from the cursor down counts as
  // changed.
  for (long id = cursor_id(); id < newest(); ++id) rows_[slot(id)] = rows_[slot(id + 1)];
  rows_[slot(newest())] = Row{};
  pending_ = false;
  changed(cursor_id());
  changed(newest());
}

void ProgramScreen::line_feed() {
  column_ = 0;
  pending_ = false;
  if (row_ + 1 < kRows) {
    ++row_;
    return;
  }
  // The last row: the screen scrolls up one row, its top row kept above.
  ++first_;
  // When newest() reaches 256 with oldest_ at 0, the new row takes slot 0, so oldest_ becomes 1.
  if (newest() - oldest_ >= kKept) oldest_ = newest() - kKept + 1;
  rows_[slot(newest())] = Row{};
  changed(newest());
}

void ProgramScreen::drop_history(long before_id) {
  // Never moves back, and never past the screen's own first row.
  oldest_ = std::clamp(before_id, oldest_, first_);
}

// A wide character loses both halves when either is written over.
void ProgramScreen::blank_wide_at(int cell) {
  Row& row = current();
  const auto c = static_cast<std::size_t>(cell);
  if (row[c].length == 0 && c > 0) row[c - 1] = ScreenCell{};
  if (row[c].width == 2 && c + 1 < row.size()) row[c + 1] = ScreenCell{};
  row[c] = ScreenCell{};
}

void ProgramScreen::put(std::string_view bytes, int width) {
  width = width == 2 ? 2 : 1;
  // A wrap comes before current() is taken, since it changes the cursor's row. It also keeps
  // column_ + 1 inside the row for a wide character.
  if (pending_ || (width == 2 && column_ + 1 >= kColumns)) line_feed();
  blank_wide_at(column_);
  if (width == 2) blank_wide_at(column_ + 1);
  Row& row = current();
  ScreenCell& cell = row[static_cast<std::size_t>(column_)];
  cell = ScreenCell{{0, 0, 0, 0}, 0, static_cast<std::uint8_t>(width), {0, 0}};
  cell.length = static_cast<std::uint8_t>(std::min<std::size_t>(bytes.size(), 4));
  std::copy_n(bytes.data(), cell.length, cell.bytes);
  if (width == 2)
    row[static_cast<std::size_t>(column_) + 1] = ScreenCell{{0, 0, 0, 0}, 0, 0, {0, 0}};
  changed(cursor_id());
  column_ += width;
  // The cursor stays on the last column, so a line feed after exactly 80 columns leaves no empty
  // row.
  if (column_ >= kColumns) {
    column_ = kColumns - 1;
    pending_ = true;
  }
}

void ProgramScreen::put_ascii(std::string_view text) {
  while (!text.empty()) {
    // From column 1, 100 characters fill 80 cells, wrap here, and put 20 on the next row.
    if (pending_) line_feed();
    const auto room = static_cast<std::size_t>(kColumns - column_);
    const std::size_t n = text.size() < room ? text.size() : room;
    // Only the wide characters at the two ends lose a half outside the run.
    Row& row = current();
    const auto first = static_cast<std::size_t>(column_);
    const std::size_t last = first + n - 1;
    if (row[first].length == 0 && first > 0) row[first - 1] = ScreenCell{};
    if (row[last].width == 2 && last + 1 < row.size()) row[last + 1] = ScreenCell{};
    for (std::size_t k = 0; k < n; ++k) row[first + k] = ScreenCell::ascii(text[k]);
    changed(cursor_id());
    column_ += static_cast<int>(n);
    if (column_ >= kColumns) {
      column_ = kColumns - 1;
      pending_ = true;
    }
    text.remove_prefix(n);
  }
}

void ProgramScreen::back() {
  if (column_ > 0 && !pending_) --column_;
  pending_ = false;
}

void ProgramScreen::up(int rows) {
  row_ = std::max(row_ - std::max(rows, 1), 0);
  pending_ = false;
}

void ProgramScreen::to_column(int column) {
  column_ = std::clamp(column, 1, kColumns) - 1;
  pending_ = false;
}

void ProgramScreen::erase_to_end() {
  Row& row = current();
  // Starting on a right half, the left half before the cursor must go too.
  if (column_ > 0 && row[static_cast<std::size_t>(column_)].length == 0)
    row[static_cast<std::size_t>(column_ - 1)] = ScreenCell{};
  std::fill(row.begin() + column_, row.end(), ScreenCell{});
  pending_ = false;
  changed(cursor_id());
}

std::string ProgramScreen::text(int row) const {
  if (row < 1 || row > kRows) return {};
  return text_by_id(first_ + row - 1);
}

std::string ProgramScreen::text_by_id(long id) const {
  std::string s;
  // The id must be a kept one: slot() would find another row's cells for an older one.
  const Row& r = row_by_id(id);
  const int n = extent(r);
  for (int c = 0; c < n; ++c)
    s.append(r[static_cast<std::size_t>(c)].bytes, r[static_cast<std::size_t>(c)].length);
  return s;
}

}  // namespace velundra
