// What a POSIX system supplies to the console of a run (run_console.h):
// standard output (a terminal or not), numbers from standard input, keys and
// the bell from the controlling terminal, the terminal's charset, its modes
// and its size. A SIGCONT or a resize noticed while a key or a line is
// awaited comes to the console of the run as a redraw, once the program is
// in the foreground; nothing is written in the background.
#pragma once

#include <string>
#include <string_view>

#include "console/posix/charset-posix.h"
#include "console/posix/event_wait-posix.h"
#include "console/posix/fd_byte_source-posix.h"
#include "console/posix/fd_sink-posix.h"
#include "console/posix/terminal_keyboard-posix.h"
#include "console/run_console.h"

namespace velundra {

class TerminalSystem final : public ConsoleSystem {
 public:
  // Looks at the standard streams and opens the controlling terminal, if any.
  explicit TerminalSystem(const Charset& charset);

  void enter_key_mode() override;
  void tone(int hz, int ms) override;
  std::string_view in_charset(std::string_view utf8, std::string& converted) override;
  [[noreturn]] void end(int status) override;

 private:
  static StreamFacts look_at_streams(const Charset& charset, int tty);

  const Charset& charset_;
  const int tty_;  // the controlling terminal, or -1
  const StreamFacts streams_;
  FdSink out_;
  FdSink tty_out_;  // the entry on the terminal while output goes elsewhere
  FdByteSource stdin_;
  TerminalKeyboard keys_;
};

}  // namespace velundra
