// The screens a run writes on: its own, over standard output, and, while the
// entry lasts, the terminal or console the entry is typed at when standard
// output goes elsewhere, so that the user sees what they answer. Both
// consoles show the entry and the answers to its prompts this way.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/screen.h"

namespace velundra {

class RunScreens {
 public:
  // mirrored: the entry is shown on `mirror` too. typed_on_screen: what is
  // typed is echoed on `screen` itself (input and output are the terminal).
  RunScreens(Screen& screen, Screen& mirror, bool mirrored, bool typed_on_screen)
      : screen_(screen), mirror_(mirror), mirrored_(mirrored), typed_on_screen_(typed_on_screen) {}

  void clrscr();
  void gotoxy(int column, int row);
  void delline();
  void write(std::string_view text);  // already in the terminal's charset

  // Writes out what is pending on every screen.
  void flush();

  // Before a read of standard input: the prompt shows, and the row where a
  // line typed for it begins is noted.
  void begin_read();

  // A number from the command line, shown after its prompt as if typed.
  void show_given(std::int32_t value);
  // After a read of standard input: what it took, where no echo showed it,
  // and the line break that no Enter showed. enter_shown: the read took a
  // line typed at the terminal, whose Enter moved the cursor down there.
  // A number taken from a typed line whose echo has since been deleted (the
  // row asked again, or a drawn value in its place) is shown after its
  // prompt, so that every number the run takes stands on the screen.
  void show_read(std::string_view taken, bool enter_shown);

  // The entry is over: from now on only the run's own screen.
  void end_entry();

 private:
  bool mirroring() const { return in_entry_ && mirrored_; }

  Screen& screen_;
  Screen& mirror_;
  const bool mirrored_;
  const bool typed_on_screen_;
  bool in_entry_ = true;
  // The rows of screen_ that show the last typed line, while they do.
  int read_row_ = 1;
  int echo_first_ = 0;
  int echo_last_ = 0;
  bool echo_shown_ = false;
};

}  // namespace velundra
