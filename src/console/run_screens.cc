#include "console/run_screens.h"

#include "shared/line.h"

namespace velundra {

void RunScreens::clrscr() {
  echo_shown_ = false;
  screen_.clrscr();
  if (mirroring()) mirror_.clrscr();
}

void RunScreens::gotoxy(int column, int row) {
  screen_.gotoxy(column, row);
  if (mirroring()) mirror_.gotoxy(column, row);
}

void RunScreens::delline() {
  const int row = screen_.row();
  if (echo_shown_ && row <= echo_last_) {
    if (row >= echo_first_) {
      echo_shown_ = false;
    } else {  // a row above: the echo moves up with the rest
      --echo_first_;
      --echo_last_;
    }
  }
  screen_.delline();
  if (mirroring()) mirror_.delline();
}

void RunScreens::write(std::string_view text) {
  screen_.write(text);
  if (mirroring()) mirror_.write(text);
}

void RunScreens::flush() {
  screen_.flush();
  if (mirroring()) mirror_.flush();
}

void RunScreens::show_given(std::int32_t value) {
  Line<16> text;
  text << value;
  screen_.show_answer(text.view(), false, false);
  if (mirroring()) mirror_.show_answer(text.view(), false, false);
}

void RunScreens::begin_read() {
  flush();
  read_row_ = screen_.row();
}

void RunScreens::show_read(std::string_view taken, bool enter_shown) {
  if (enter_shown && typed_on_screen_) {
    // The line was echoed from the read's row down to the row above the cursor.
    echo_first_ = read_row_;
    echo_last_ = screen_.row() > read_row_ ? screen_.row() - 1 : read_row_;
    echo_shown_ = true;
  }
  screen_.show_answer(taken, typed_on_screen_ && echo_shown_, enter_shown);
  if (mirroring()) {
    // The mirror is where the entry is typed: the terminal echoed the line
    // as its line mode does, wherever its cursor stood then (before the
    // prompt, for a line typed ahead). Where the screen can be drawn again,
    // it is, without that echo, and the number is written after its prompt.
    const bool redrawn = enter_shown && mirror_.framed();
    if (redrawn) mirror_.repaint(mirror_.terminal_rows(), mirror_.terminal_columns());
    mirror_.show_answer(taken, !mirror_.framed(), enter_shown);
    mirror_.flush();
  }
}

void RunScreens::end_entry() {
  if (mirroring()) mirror_.flush();
  in_entry_ = false;
}

}  // namespace velundra
