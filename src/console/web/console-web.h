// The console of a run in a web page: the terminal widget is both the screen
// and the keyboard, as a terminal is when both standard streams are on it.
// The program writes the bytes it writes to a POSIX terminal of 80 x 25 in
// UTF-8; the widget's key bytes go through the POSIX key decoder and the
// entry's line editor. Every report clicks (unless quiet) and waits for a key.
//
// Only page_system.h is the page's own; the wiring of the screen, the
// command-line numbers, the number reader and the line editor is the one
// TerminalConsole and WindowsConsole have, written out a third time until
// the consoles share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/line_editor.h"
#include "console/number_reader.h"
#include "console/output_buffer.h"
#include "console/run_screens.h"
#include "console/screen.h"
#include "console/screen_copy.h"
#include "console/web/keyboard-web.h"
#include "dialogue/run_options.h"
#include "shared/console.h"

namespace velundra {

class PageConsole : public Console, private LineTerminal {
 public:
  // The options' numbers answer the first reads; quiet silences the click.
  explicit PageConsole(const RunOptions& options = {});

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
  void start_key_mode() override { screens_.end_entry(); }
  [[noreturn]] void exit(int status) override;

 private:
  // The typed lines of the entry.
  bool next_key(TypedKey& key) override;
  void show(std::string_view echo) override;
  int cursor_column() const override { return screen_.column(); }
  int columns() const override { return screen_.columns(); }

  const RunOptions options_;
  std::size_t numbers_given_ = 0;  // of options_.numbers
  ScreenCopy copy_;                // for the cursor's column while a line is edited
  OutputBuffer out_;
  Screen screen_;
  OutputBuffer unused_out_;  // RunScreens' mirror: the entry is never shown elsewhere
  Screen unused_screen_;
  RunScreens screens_;
  EditedLineSource typed_;
  NumberReader numbers_;
  PageKeyboard keys_;
  PageKey key_;  // the key whose bytes the line editor is looking at
  int tone_hz_ = 0;
};

}  // namespace velundra
