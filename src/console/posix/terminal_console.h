// The console of a real run: standard output (a terminal or not), numbers
// from standard input, keys and the bell from the controlling terminal.
//
// What a run does depends on where its streams go:
// - output to a terminal with a keyboard behind it: reports click and wait
//   for a key; the terminal is in key mode from the start, and when standard
//   input is that terminal too the entry edits and echoes its lines itself;
// - output to a terminal, input from a file or pipe: the same, the numbers
//   read written after their prompts;
// - output to a file or pipe, input from the terminal: the entry is shown on
//   the terminal as well, typed as the terminal's own line mode has it, while
//   standard output receives the transcript of the whole run;
// - neither: a transcript; the terminal is never touched.
// Reports never wait and never click where output does not reach a terminal,
// and the terminal's modes are only changed where they wait.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/line_editor.h"
#include "console/number_reader.h"
#include "console/output_buffer.h"
#include "console/posix/charset.h"
#include "console/posix/fd_byte_source.h"
#include "console/posix/keyboard.h"
#include "console/run_screens.h"
#include "console/screen.h"
#include "console/screen_copy.h"
#include "dialogue/run_options.h"
#include "shared/console.h"

namespace velundra {

class TerminalConsole : public Console, private LineTerminal {
 public:
  // Looks at the standard streams and opens the controlling terminal, if any.
  // The options' numbers answer the first reads; quiet silences the click.
  explicit TerminalConsole(const Charset& charset, const RunOptions& options = {});

  void clrscr() override { screens_.clrscr(); }
  void gotoxy(int column, int row) override { screens_.gotoxy(column, row); }
  void delline() override { screens_.delline(); }
  void write(std::string_view text) override;
  char* line_room(std::size_t n) override;
  void put_line(std::size_t n) override;
  ReadResult read_number(std::int32_t& value) override;
  int getch() override;
  void sound(int hz) override;
  void nosound() override {}
  void delay(int ms) override;
  std::uint32_t clock_seconds() override;
  void start_key_mode() override;
  [[noreturn]] void exit(int status) override;

 private:
  struct Streams {
    int tty;            // the controlling terminal, or -1
    bool out_terminal;  // standard output is a terminal
    bool in_terminal;   // standard input is a terminal: what is typed is seen there
    bool typed_entry;   // ... and it is ours: the entry edits its lines itself
    bool waits;         // reports click and wait for a key
    bool entry_on_tty;  // output elsewhere, input typed: the entry is shown there too
    bool controls;      // the terminal takes control sequences (TERM is not dumb)
    int rows, columns;  // the terminal's size, for the copy of its screen
  };
  static Streams look_at_streams();
  unsigned lines_fetched() const;
  // A SIGCONT or a resize noticed by a wait: the screen is drawn again from
  // its copy, at the window's new size, once the program is in the
  // foreground; nothing is written in the background.
  static void on_events(void* self, TerminalEvents events);

  // The typed lines of the entry.
  bool next_key(TypedKey& key) override;
  void show(std::string_view echo) override;
  int cursor_column() const override { return screen_.column(); }
  int columns() const override { return screen_.columns(); }

  const Charset& charset_;
  const RunOptions options_;
  std::size_t numbers_given_ = 0;  // of options_.numbers
  const Streams streams_;
  std::optional<ScreenCopy> copy_;
  OutputBuffer out_;
  Screen screen_;
  OutputBuffer tty_out_;  // the entry on the terminal while output goes elsewhere
  Screen tty_screen_;
  RunScreens screens_;
  FdByteSource stdin_;
  EditedLineSource typed_;
  NumberReader numbers_;
  Keyboard keys_;
  Key key_;                      // the key whose bytes the line editor is looking at
  bool lines_in_place_ = false;  // the entry is over and out_ has no screen copy
  bool line_in_place_ = false;   // the line of line_room() stands in out_
};

}  // namespace velundra
