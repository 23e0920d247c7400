// What Windows supplies to the console of a run (run_console.h): standard
// output (a console or not), numbers from standard input, keys from the
// console's input, the click from the speaker, the console's modes. Output
// to a file or pipe is a transcript in UTF-8; a typed entry is then shown on
// the console as well, typed as the console's own line mode has it.
#pragma once

#include "console/run_console.h"
#include "console/windows/console_output-win32.h"
#include "console/windows/console_sink-win32.h"
#include "console/windows/keyboard-win32.h"
#include "console/windows/stdin_source-win32.h"

namespace velundra {

class WindowsSystem final : public ConsoleSystem {
 public:
  // Notes the console's modes and looks at standard input and output.
  WindowsSystem();

  void enter_key_mode() override;
  void tone(int hz, int ms) override;
  [[noreturn]] void end(int status) override;

 private:
  static StreamFacts look_at_streams();

  const StreamFacts streams_;
  ConsoleSink out_;
  ConsoleSink console_out_;  // the entry on the console while output goes elsewhere
  // The screen by console calls, where the console takes no sequences.
  ConsoleCalls calls_;
  ConsoleCalls console_calls_;
  StdinSource stdin_;
  ConsoleKeyboard keys_;
};

}  // namespace velundra
