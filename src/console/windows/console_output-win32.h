// Writes the program's output to standard output: to a console as UTF-16,
// to a file or pipe as the bytes they are. Where the console takes no
// virtual-terminal sequences, the screen is drawn there by console calls
// (ConsoleCalls) instead of ECMA-48 bytes.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/terminal_output.h"

namespace velundra {

// The output edge that draws the screen on a console by its calls, on the
// rows of its window: row 1 is the window's top row. Text is held until the
// next call or flush(), then written as UTF-16; a failed write ends the run
// by the failure path.
class ConsoleCalls final : public TerminalOutput {
 public:
  using FailHandler = void (*)(int error);
  explicit ConsoleCalls(FailHandler on_fail) : on_fail_(on_fail) {}
  void clear() override;
  void move(int row, int column) override;
  void text(std::string_view characters) override;
  void line_feed() override { text("\n"); }
  void erase_to_end() override;
  void flush() override;

 private:
  FailHandler on_fail_;
  char held_[4096];
  std::size_t n_ = 0;
};

// False with the system's error code when the bytes could not be written.
bool write_standard_output(std::string_view bytes, unsigned long& error);
// The same bytes on the console's screen beside a redirected standard output.
// Only UTF-8 text: the screen's sequences go there only where the console
// takes them.
bool write_console_screen(std::string_view bytes, unsigned long& error);

// The console's bell, when the console is there to ring it.
void ring_console_bell();

}  // namespace velundra
