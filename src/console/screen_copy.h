// The program's screen, 80 columns and 25 rows as the run positions it, and
// how a terminal of any other size shows it. Each row of the program's screen
// takes as many of the terminal's rows as its text needs at the terminal's
// width (at least one); a position on the program's screen shows at the
// terminal cell where it lands. Where the rows needed pass the terminal's
// height, the top scrolls away as on a terminal; rows that scrolled off the
// program's screen stay while the terminal still shows them.
//
// Every operation changes the copy and gives the bytes that show the change:
// the program's own bytes wherever the terminal, taking them as it does,
// comes to show the copy (at 80 columns and 25 rows always), or else cursor
// positions, line breaks and, as the last resort, the whole copy drawn again.
// The bytes are text, LF, CR, BS and the sequences of ecma48.h.
//
// The copy is kept so that the screen can be drawn again after the program
// was stopped and the shell wrote over it or the window took a new size, and
// so that the line editor knows where its line stands.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal_grid.h"

namespace velundra {

class ScreenCopy;

// For a system that keeps the run's text itself, apart from the terminal's
// (the page's Copy and scrollback): told each row of the program's screen as
// it scrolls off the top, with its text as it leaves. These rows, then the
// rows on the screen (ScreenCopy::text), are every line the run wrote.
class ScrollWatch {
 public:
  // The copy that tells this watch from now on.
  virtual void watching(const ScreenCopy& copy) = 0;
  virtual void scrolled_off(std::string_view row) = 0;

 protected:
  ~ScrollWatch() = default;
};

class ScreenCopy {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // The program's screen shown on a terminal of that size; utf8: a character
  // may take several bytes, otherwise every byte is one.
  ScreenCopy(int rows, int columns, bool utf8);

  // The operations as the screen asks for them, in the program's rows and
  // columns; each appends to out what the terminal is sent.
  void clear(std::string& out);                      // the whole screen, cursor home
  void move(int column, int row, std::string& out);  // from 1; clipped to the screen
  void delete_line(std::string& out);                // the cursor's row; the rows below move up
  // Text, line breaks and the few cursor controls the line editor writes:
  // CR, BS, CUU (ESC [ n A), CHA (ESC [ n G) and EL (ESC [ K). Any other
  // control sequence takes no place and goes to the terminal as it is.
  void put(std::string_view bytes, std::string& out);

  // The watch told of each row that scrolls off from now on.
  void watch(ScrollWatch& watch) {
    watch_ = &watch;
    watch.watching(*this);
  }

  // The terminal took a new size; what it shows is unknown until draw().
  void resize(int rows, int columns);
  // The bytes that draw the copy on the terminal at its size from a blank
  // screen, cursor last: the rows from the cursor's up stay in view.
  std::string draw();

  // The cursor on the program's screen. A character went into the row's last
  // column while wrap_pending(): the next one goes to the next row.
  int row() const { return row_ + 1; }
  int column() const { return column_ + 1; }
  bool wrap_pending() const { return pending_; }
  // The terminal's size, and the cursor's column on the terminal's row (one
  // past the last while a wrap is pending there).
  int terminal_rows() const { return height_; }
  int terminal_columns() const { return width_; }
  int terminal_column() const;
  int terminal_row() const;  // from 1

  // Row `row` of the program's screen (from 1), blanks on the right trimmed.
  std::string text(int row) const;
  // The terminal's rows as the copy shows them at the terminal's size, blanks
  // on the right trimmed.
  std::vector<std::string> shown() const;

 private:
  using Cell = TerminalGrid::Cell;
  using Row = std::array<Cell, kColumns>;

  // A place on the terminal within one row of the program's screen: the
  // terminal row from the row's first, and the column from 0; column ==
  // width_ stands after the last column, where a wrap is pending.
  struct Place {
    int segment = 0;
    int column = 0;
  };

  int index() const { return static_cast<int>(rows_.size()) - kRows + row_; }
  static bool wide_pair(const Row& row, int cell);
  int width_at(const Row& row, int cell) const;
  void wrap_for(Place& p, int width) const;
  Place after(const Row& row, int cells) const;
  Place place_of(const Row& row, int cell) const;
  Place cursor_place() const;
  int segments(int index) const;
  int start(int index) const;
  bool within_view(int index, Place place, int& view_row) const;

  void logical_line_feed();
  void set_cell(int cell, std::string_view bytes, int width);
  void blank_wide_at(int cell, std::string& out);
  void put_char(std::string_view bytes, int width, std::string& out);
  // The pieces put() takes apart, each with the bytes that show it.
  void line_break(std::string& out);
  void carriage_return(std::string& out);
  void backspace(std::string& out);
  void cursor_control(const ControlSequence& seq, std::string_view original, std::string& out);
  void erase_to_end(std::string_view original, std::string& out);
  std::size_t put_sequence(std::string_view bytes, std::string& out);
  std::size_t put_text(std::string_view bytes, std::string& out);
  void go_to(int view_row, int column, std::string& out);
  void place_cursor(std::string& out, bool always = false);
  void finish(std::string& out);
  void drop_history();
  template <typename Shown>
  void each_shown_cell(Shown&& shown) const;
  void render(std::vector<Cell>& cells) const;

  bool utf8_;
  int height_;
  int width_;
  // The rows that scrolled off the program's screen while the terminal still
  // shows them, then the program's 25.
  std::vector<Row> rows_;
  int row_ = 0;  // on the program's screen, from 0
  int column_ = 0;
  bool pending_ = false;
  int top_ = 0;         // the terminal rows of rows_ above the terminal's first
  TerminalGrid shown_;  // what the terminal shows of what we sent it
  bool lost_ = false;   // a place the terminal cannot reach: draw again
  ScrollWatch* watch_ = nullptr;
};

}  // namespace velundra
