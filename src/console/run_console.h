// The console of a real run, the same on every system: the numbers given on
// the command line, the screens the run writes on, the edited lines of a
// typed entry, the number reader, the PC keyboard read and the click. Each
// system supplies only what is its own (ConsoleSystem): the facts of its
// streams, its output sinks, standard input, a keyboard, its modes, a tone
// and a clock.
//
// What a run does depends on where its streams go:
// - output to a terminal with a keyboard behind it: reports click and wait
//   for a key; the terminal is in key mode from the start, and when standard
//   input is that terminal too the entry edits and echoes its lines itself;
// - output to a terminal, input from a file or pipe: the same, the numbers
//   read written after their prompts;
// - output to a file or pipe, input typed at the terminal: the entry is
//   shown on the terminal as well, typed as the terminal's own line mode has
//   it, while standard output receives the transcript of the whole run;
// - neither: a transcript; the terminal is never touched.
// Reports never wait and never click where output does not reach a terminal,
// and the terminal's modes are only changed where they wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/number_reader.h"
#include "console/output_buffer.h"
#include "console/run_screens.h"
#include "console/screen.h"
#include "shared/console.h"
#include "shared/run_options.h"

namespace velundra {

// What a system found its streams to be. "The terminal" is the system's
// own: a POSIX terminal, the Windows console, the page's widget.
struct StreamFacts {
  bool out_terminal = false;     // standard output is the terminal
  bool in_terminal = false;      // standard input is typed there: what is typed is seen there
  bool waits = false;            // reports click and wait for a key
  bool typed_entry = false;      // ... and the entry edits its typed lines itself
  bool entry_mirrored = false;   // output elsewhere, input typed: the entry is shown there too
  bool controls = true;          // the terminal takes the screen's control sequences
  bool line_controls = false;    // the line editor may use cursor controls (line_editor.h)
  bool utf8 = true;              // the terminal's charset is UTF-8
  bool break_at_spaces = false;  // the screen's rows break at a blank where they can
  // A repaint draws the screen from its first row, the rows above the
  // cursor's view scrolling into the scrollback: for a system that rebuilds
  // the scrollback of the rows that left the screen itself before (the page).
  bool repaint_from_top = false;
  int rows = Screen::kRows;  // the terminal's size, at which it shows the screen
  int columns = Screen::kColumns;
  // The size of the terminal the entry is typed at, for its mirror.
  int entry_rows = Screen::kRows;
  int entry_columns = Screen::kColumns;
  EditKeys edit_keys;  // the entry's editing keys as the terminal has them
};

class RunConsole;

// Given the program's screen by the console of a run, for a system that keeps
// the run's text itself and reads the screen's rows when it likes.
class ScreenWatch {
 public:
  virtual void watching(const ProgramScreen& screen) = 0;

 protected:
  ~ScreenWatch() = default;  // never deleted through the interface
};

// The parts a system is made of, which the console of a run works with.
struct SystemParts {
  const StreamFacts* streams = nullptr;
  OutputSink* standard_output = nullptr;
  // The terminal the entry is typed at, for its mirror beside a redirected
  // output; null where the system has none (entry_mirrored is then false).
  OutputSink* entry_terminal = nullptr;
  InputSource* standard_input = nullptr;
  SystemKeyboard* keyboard = nullptr;
  // The terminal's size now, asked at each redraw; null, or false, where the
  // system cannot tell (the size stays as it was).
  bool (*window_size)(int& rows, int& columns) = nullptr;
  // Where a terminal takes calls rather than ECMA-48 bytes, the output edge
  // that makes them, for standard output and for the entry's terminal; null
  // where the bytes do.
  TerminalOutput* screen_output = nullptr;
  TerminalOutput* entry_screen_output = nullptr;
  // Given the program's screen, where the system keeps the run's text
  // itself (the page); null elsewhere.
  ScreenWatch* screen_watch = nullptr;
};

// What one system supplies to the console of a run.
class ConsoleSystem {
 public:
  // Each set by the system's constructor.
  const SystemParts& parts() const { return parts_; }

  // Only where reports wait: keys typed from now on wait unseen for the read
  // or the report that takes them. What the system notices while it waits (a
  // resize, the return from the background) its keyboard and standard input
  // hand back as a redraw (redraw.h).
  virtual void enter_key_mode() = 0;
  // The click: a tone of hz for ms milliseconds; hz 0: silence that long.
  virtual void tone(int hz, int ms) = 0;
  // The clock in seconds; the C library's on every system.
  virtual std::uint32_t clock_seconds() { return static_cast<std::uint32_t>(std::time(nullptr)); }
  // UTF-8 text in the terminal's charset, in converted if it needs room;
  // only asked where the charset is not UTF-8 (StreamFacts::utf8). Only a
  // POSIX terminal has another (the locale's: ISO-8859-9, IBM857, CP1254);
  // the Windows console takes UTF-16 and the page UTF-8, so they keep this.
  virtual std::string_view in_charset(std::string_view utf8, std::string& converted) {
    (void)converted;
    return utf8;
  }
  // Leaves the terminal as it was found and ends the program.
  [[noreturn]] virtual void end(int status) = 0;

 protected:
  ~ConsoleSystem() = default;  // never deleted through the interface
  SystemParts parts_;
};

class RunConsole final : public Console, private LineTerminal {
 public:
  // The options' numbers answer the first reads; quiet silences the click.
  RunConsole(ConsoleSystem& system, const RunOptions& options = {});

  void clrscr() override { screens_.clrscr(); }
  void gotoxy(int column, int row) override { screens_.gotoxy(column, row); }
  void delline() override { screens_.delline(); }
  void write(std::string_view text) override;
  void put(const ReportLine& line) override;
  ReadResult read_number(std::int32_t& value) override;
  int getch() override;
  void sound(int hz) override { tone_hz_ = hz; }
  void nosound() override { tone_hz_ = 0; }
  void delay(int ms) override;
  std::uint32_t clock_seconds() override { return system_.clock_seconds(); }
  void end_entry() override;
  [[noreturn]] void exit(int status) override;

 private:
  // The screen drawn again at the terminal's size now: what
  // the waits' redraws come to (redraw.h).
  void redraw();
  static void redraw_hook(void* self) { static_cast<RunConsole*>(self)->redraw(); }

  unsigned lines_fetched() const;

  // The typed lines of the entry.
  KeyPress next_key() override;
  EchoScreen& echo() override { return screen_; }
  void echoed() override { screen_.flush(); }
  int cursor_column() const override { return screen_.column(); }
  int columns() const override { return screen_.columns(); }

  ConsoleSystem& system_;
  const RunOptions options_;
  const StreamFacts streams_;
  std::size_t numbers_given_ = 0;  // of options_.numbers
  OutputBuffer out_;
  Screen screen_;
  OutputBuffer mirror_out_;  // the entry on the terminal while output goes elsewhere
  Screen mirror_;
  RunScreens screens_;
  EditedLineSource typed_;
  NumberReader numbers_;
  KeyReader keys_;
  int tone_hz_ = 0;
  // Report lines may be formed straight in out_: the entry is over and out_
  // goes to no terminal whose screen is kept.
  bool lines_straight_to_out_ = false;
  InputSource& input_;     // standard input, read as it comes
  std::string converted_;  // a text in the terminal's charset
};

}  // namespace velundra
