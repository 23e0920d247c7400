// The console of a real run on Windows: standard output (a console or not),
// numbers from standard input, keys from the console's input, the click
// from the speaker.
#pragma once

#include <cstdint>

#include "console/windows/keyboard-win32.h"
#include "console/windows/stdin_source-win32.h"
#include "dialogue/number_reader.h"
#include "dialogue/output_buffer.h"
#include "dialogue/screen.h"
#include "shared/console.h"

namespace velundra {

class WindowsConsole : public Console {
 public:
  // Notes the console's modes and looks at standard input and output.
  WindowsConsole();

  void clrscr() override { screen_.clrscr(); }
  void gotoxy(int column, int row) override { screen_.gotoxy(column, row); }
  void delline() override { screen_.delline(); }
  void write(std::string_view text) override { screen_.write(text); }
  ReadResult read_number(std::int32_t& value) override;
  int getch() override;
  void sound(int hz) override { tone_hz_ = hz; }
  void nosound() override { tone_hz_ = 0; }
  void delay(int ms) override;
  std::uint32_t clock_seconds() override;
  void start_key_mode() override;
  [[noreturn]] void exit(int status) override;

 private:
  bool console_output_;
  OutputBuffer out_;
  Screen screen_;
  StdinSource stdin_;
  NumberReader numbers_;
  ConsoleKeyboard keys_;
  int tone_hz_ = 0;
};

}  // namespace velundra
