// The screens a run writes on: its own, over standard output, and, while the
// entry lasts, the terminal or console the entry is typed at when standard
// output goes elsewhere, so that the user sees what they answer. Both
// consoles show the entry and the answers to its prompts this way.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/output_buffer.h"
#include "console/screen.h"

namespace velundra {

class RunScreens {
 public:
  // mirrored: the entry is shown on `mirror` too. typed_on_screen: what is
  // typed is echoed on `screen` itself (input and output are the terminal).
  RunScreens(OutputBuffer& out, Screen& screen, OutputBuffer& mirror_out, Screen& mirror,
             bool mirrored, bool typed_on_screen)
      : out_(out),
        screen_(screen),
        mirror_out_(mirror_out),
        mirror_(mirror),
        mirrored_(mirrored),
        typed_on_screen_(typed_on_screen) {}

  void clrscr();
  void gotoxy(int column, int row);
  void delline();
  void write(std::string_view text);  // already in the terminal's charset

  // Writes out what is pending on every screen, a prompt before its read.
  void flush();

  // A number from the command line, shown after its prompt as if typed.
  void show_given(std::int32_t value);
  // After a read of standard input: what it took, where no echo showed it,
  // and the line break that no Enter showed. enter_shown: the read took a
  // line typed at the terminal, whose Enter moved the cursor down there.
  void show_read(std::string_view taken, bool enter_shown);

  // The entry is over: from now on only the run's own screen.
  void end_entry();

 private:
  bool mirroring() const { return in_entry_ && mirrored_; }

  OutputBuffer& out_;
  Screen& screen_;
  OutputBuffer& mirror_out_;
  Screen& mirror_;
  const bool mirrored_;
  const bool typed_on_screen_;
  bool in_entry_ = true;
};

}  // namespace velundra
