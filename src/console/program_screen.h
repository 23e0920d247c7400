// The program's own screen, 80 columns and 25 rows as the run positions it,
// and its cursor: the model that every terminal shows at its own size
// (terminal_frame.h). Typed operations change it; each notes the rows it
// changed, so that only those are laid out and compared again.
//
// Rows that scroll off its top are kept above it, in order, for as long as
// a terminal still shows them (drop_history()): a terminal of another width
// or a redraw lays them out again.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace velundra {

// One cell: a character's bytes, or the right half of a wide one.
// Eight bytes, those after a character's own always 0, so that two cells
// compare as one word.
struct ScreenCell {
  char bytes[4] = {' ', 0, 0, 0};
  std::uint8_t length = 1;  // 0: the right half of the wide character before
  std::uint8_t width = 1;   // 2: a wide character's left half
  std::uint8_t unused[2] = {0, 0};
  bool blank() const { return *this == ScreenCell{}; }
  bool operator==(const ScreenCell& other) const {
    return std::memcmp(this, &other, sizeof *this) == 0;
  }
  static ScreenCell ascii(char c) { return {{c, 0, 0, 0}, 1, 1, {0, 0}}; }
};
static_assert(sizeof(ScreenCell) == 8);

class ProgramScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  // The rows kept at most, those of the screen and those above it: enough
  // for the tallest terminal a screen is shown on (kMaxTerminalRows).
  static constexpr int kMaxTerminalRows = 200;
  static constexpr int kKept = 256;
  static_assert(kKept >= kRows + kMaxTerminalRows);

  using Row = std::array<ScreenCell, kColumns>;

  ProgramScreen();

  // The operations, in the program's rows and columns from 1.
  void clear();                    // every row blank, the rows above gone, cursor home
  void move(int column, int row);  // clipped to the screen
  void delete_line();              // the cursor's row; the rows below move up
  // One character of `width` columns (1 or 2) at the cursor: a full row
  // continues on the next, and a wide character that finds only the last
  // column left goes to the next row whole.
  void put(std::string_view bytes, int width);
  // The same for characters of printable ASCII, one byte and one column each.
  void put_ascii(std::string_view text);
  void line_feed();            // to column 1 of the next row; the screen scrolls on the last
  void back();                 // BS: one column back within the row; a pending wrap only ends
  void up(int rows);           // CUU, within the screen
  void to_column(int column);  // CHA, within the row
  void erase_to_end();         // blank from the cursor to the row's end

  // The cursor, from 1. A character went into the row's last column while
  // wrap_pending(): the next one goes to the next row.
  int row() const { return row_ + 1; }
  int column() const { return column_ + 1; }
  bool wrap_pending() const { return pending_; }

  // Rows by id: ids grow by one for each row that scrolls in at the bottom
  // and are never reused; the kept ones are [oldest(), newest()].
  long oldest() const { return oldest_; }
  long newest() const { return first_ + kRows - 1; }
  long first() const { return first_; }  // the screen's row 1
  long cursor_id() const { return first_ + row_; }
  long cleared_at() const { return cleared_at_; }  // row 1's id at the last clear; 0 before
  const Row& row_by_id(long id) const { return rows_[slot(id)]; }
  // Rows above the screen that no terminal shows any more are forgotten.
  void drop_history(long before_id);

  // What changed since take_changes(): the rows by id (an empty range when
  // none), and whether the screen was cleared.
  struct Changes {
    long from = 0;
    long to = -1;  // inclusive
    bool cleared = false;
  };
  Changes take_changes();

  // Row `row` of the screen (from 1), blanks on the right trimmed.
  std::string text(int row) const;
  std::string text_by_id(long id) const;  // the same of a kept row

  static int extent(const Row& row);  // the cells up to the last that is not blank
  static std::size_t slot(long id) { return static_cast<std::size_t>(id % kKept); }

 private:
  Row& current() { return rows_[slot(cursor_id())]; }
  void changed(long id);
  void blank_wide_at(int cell);

  std::vector<Row> rows_;  // kKept rows, by slot(id)
  long oldest_ = 0;
  long first_ = 0;
  long cleared_at_ = 0;
  int row_ = 0;
  int column_ = 0;
  bool pending_ = false;
  Changes changes_;
};

}  // namespace velundra
