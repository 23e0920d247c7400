// The program's screen shown on a terminal of any size, as a double buffer:
// the frame last sent is kept, and what a terminal is sent after each
// operation is the difference between it and the screen laid out at the
// terminal's size (screen_layout.h), the cursor last. Each row of the
// program's screen takes as many terminal rows as its text needs; the
// rows from the cursor's up are in view; where the cursor passes the
// terminal's last row, line feeds there scroll the rows above into the
// terminal's own scrollback. Only the rows an operation changed are laid out
// and compared again.
#pragma once

#include <string>
#include <vector>

#include "console/program_screen.h"
#include "console/screen_layout.h"
#include "console/terminal_output.h"

namespace velundra {

class TerminalFrame {
 public:
  // rows, columns: the terminal's size (within kMaxTerminalRows and
  // kMaxColumns). break_at_spaces: rows break at a blank where they can
  // (screen_layout.h). What the terminal shows is unknown until the first
  // present() draws it from a blank one.
  TerminalFrame(int rows, int columns, bool break_at_spaces, TerminalOutput& out);

  static constexpr int kMaxColumns = 500;

  // Sends what changed on the screen since the last call.
  void present(ProgramScreen& screen);
  // The terminal took a new size, or shows something else now: the screen
  // is laid out at that size and drawn on a blank terminal, the rows from the
  // cursor's up in view. from_top: drawn from the screen's first row instead,
  // line feeds at the bottom taking the rows above the cursor's view into the
  // terminal's scrollback, and no row that left the screen drawn.
  void redraw(ProgramScreen& screen, int rows, int columns, bool from_top = false);

  int rows() const { return height_; }
  int columns() const { return width_; }
  // The terminal's cursor (from 1; the column one past the last while a
  // wrap is pending there).
  int cursor_row() const { return cur_row_ + 1; }
  int cursor_column() const { return cur_col_ + 1; }
  // Terminal row `row` (from 1) as the frame last sent it, blanks on the
  // right trimmed.
  std::string shown(int row) const;

 private:
  ScreenCell* line_cells(int v) {
    return cells_.data() +
           static_cast<std::size_t>((base_ + v) % height_) * static_cast<std::size_t>(width_);
  }
  ScreenCell& frame(int v, int x) { return line_cells(v)[x]; }
  void resize(int rows, int columns);
  void start_blank();
  bool lay_out(const ProgramScreen& screen, long id, bool kept_above = true);
  void lay_out_all(const ProgramScreen& screen);
  void number_rows(const ProgramScreen& screen, long from);
  long cursor_line(const ProgramScreen& screen, int& column) const;
  void diff_rows(const ProgramScreen& screen, long from, long to, bool to_end);
  void diff_line(int v, const ProgramScreen::Row* row, int first, int last);
  int first_difference(const ScreenCell* text, int shown, const ScreenCell* now) const;
  int last_difference(const ScreenCell* text, int shown, const ScreenCell* now) const;
  void go(int v, int x, bool for_text = false);
  void write_cells(int v, const ProgramScreen::Row& row, int first, int x0, int x1);
  void scroll(int n);
  bool continues_below(const ProgramScreen& screen) const;
  void diff_line_at(const ProgramScreen& screen, long line);
  void place_cursor(const ProgramScreen& screen);
  void drop_rows_above_view(ProgramScreen& screen) const;
  void scroll_down_to(const ProgramScreen& screen, long line);

  TerminalOutput& out_;
  bool breaks_;
  int height_ = 1;
  int width_ = 1;
  std::vector<ScreenCell> cells_;  // what the terminal shows, row base_ first
  int base_ = 0;
  int cur_row_ = 0;  // the terminal's cursor, from 0; cur_col_ == width_: a wrap pending
  int cur_col_ = 0;
  bool known_ = false;  // cells_ is what the terminal shows
  // By row slot (ProgramScreen::slot()): each row's layout, and its first
  // terminal row counted from a fixed origin.
  std::vector<RowLayout> layouts_;
  std::vector<long> first_line_;
  long laid_newest_ = -1;  // the newest row laid out
  long laid_cursor_ = -1;  // the row the cursor stood on at the last present
  long top_ = 0;           // the line shown on the terminal's first row
};

}  // namespace velundra
