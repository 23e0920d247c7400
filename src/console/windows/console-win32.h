// The console of a real run on Windows: standard output (a console or not),
// numbers from standard input, keys from the console's input, the click from
// the speaker. The same rules as the POSIX terminal:
// - output to a console that has a keyboard: reports click and wait for a
//   key, and when standard input is the console too the entry edits and
//   echoes its lines itself;
// - output to a console, input from a file or pipe: the same, the numbers
//   read written after their prompts;
// - output to a file or pipe: a transcript in UTF-8 that never waits or
//   clicks; a typed entry is then shown on the console as well, typed as the
//   console's own line mode has it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/line_editor.h"
#include "console/number_reader.h"
#include "console/output_buffer.h"
#include "console/run_screens.h"
#include "console/screen.h"
#include "console/screen_copy.h"
#include "console/windows/end_of_input_key.h"
#include "console/windows/keyboard-win32.h"
#include "console/windows/stdin_source-win32.h"
#include "dialogue/run_options.h"
#include "shared/console.h"

namespace velundra {

class WindowsConsole : public Console, private LineTerminal {
 public:
  // Notes the console's modes and looks at standard input and output. The
  // options' numbers answer the first reads; quiet silences the click.
  explicit WindowsConsole(const RunOptions& options = {});

  void clrscr() override { screens_.clrscr(); }
  void gotoxy(int column, int row) override { screens_.gotoxy(column, row); }
  void delline() override { screens_.delline(); }
  void write(std::string_view text) override { screens_.write(text); }
  ReadResult read_number(std::int32_t& value) override;
  int getch() override;
  void sound(int hz) override { tone_hz_ = hz; }
  void nosound() override { tone_hz_ = 0; }
  void delay(int ms) override;
  std::uint32_t clock_seconds() override;
  void start_key_mode() override;
  [[noreturn]] void exit(int status) override;

 private:
  struct Streams {
    bool out_console;       // standard output is a console
    bool in_console;        // standard input is the console: what is typed is seen there
    bool waits;             // reports click and wait for a key
    bool typed_entry;       // ... and the entry edits its typed lines itself
    bool entry_on_console;  // output elsewhere, input typed: the entry is shown there too
  };
  static Streams look_at_streams();

  unsigned lines_fetched() const;

  // The typed lines of the entry.
  bool next_key(TypedKey& key) override;
  void show(std::string_view echo) override;
  int cursor_column() const override { return screen_.column(); }
  int columns() const override { return screen_.columns(); }

  const RunOptions options_;
  std::size_t numbers_given_ = 0;  // of options_.numbers
  const Streams streams_;
  std::optional<ScreenCopy> copy_;  // for the cursor's column while a line is edited
  OutputBuffer out_;
  Screen screen_;
  OutputBuffer console_out_;  // the entry on the console while output goes elsewhere
  Screen console_screen_;
  RunScreens screens_;
  StdinSource stdin_;
  EditedLineSource typed_;
  NumberReader numbers_;
  ConsoleKeyboard keys_;
  ConsoleKey key_;  // the key whose bytes the line editor is looking at
  EndOfInputKey end_of_input_;
  int tone_hz_ = 0;
};

}  // namespace velundra
