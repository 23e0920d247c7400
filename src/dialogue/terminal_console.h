// The console of a real run: standard output (a terminal or not), numbers
// from standard input, keys and the bell from the controlling terminal.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogue/charset.h"
#include "dialogue/fd_byte_source.h"
#include "dialogue/keyboard.h"
#include "dialogue/number_reader.h"
#include "dialogue/output_buffer.h"
#include "dialogue/run_options.h"
#include "dialogue/screen.h"
#include "shared/console.h"

namespace velundra {

class TerminalConsole : public Console {
 public:
  // Looks at standard output and opens the controlling terminal, if any.
  // The options' numbers answer the first reads; quiet silences the click.
  explicit TerminalConsole(const Charset& charset, const RunOptions& options = {});

  void clrscr() override { screen_.clrscr(); }
  void gotoxy(int column, int row) override { screen_.gotoxy(column, row); }
  void delline() override { screen_.delline(); }
  void write(std::string_view text) override;
  ReadResult read_number(std::int32_t& value) override;
  int getch() override;
  void sound(int hz) override;
  void nosound() override {}
  void delay(int ms) override;
  std::uint32_t clock_seconds() override;
  void start_key_mode() override;
  [[noreturn]] void exit(int status) override;

 private:
  const Charset& charset_;
  int tty_;  // the controlling terminal, or -1
  OutputBuffer out_;
  Screen screen_;
  FdByteSource stdin_;
  bool stdin_is_terminal_;  // typed lines are echoed, their Enter included
  NumberReader numbers_;
  Keyboard keys_;
  RunOptions options_;
  std::size_t numbers_given_ = 0;  // of options_.numbers
};

}  // namespace velundra
