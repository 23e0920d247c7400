#include "console/windows/console-win32.h"

#include <windows.h>

#include <cstdlib>
#include <ctime>

#include "console/windows/console_modes-win32.h"
#include "console/windows/console_output-win32.h"

namespace velundra {

namespace {

// The modes are noted before anything else looks at the console.
bool took_console() {
  take_console();
  return output_is_console();
}

}  // namespace

WindowsConsole::WindowsConsole()
    : console_output_(took_console()),
      out_(1, fail_standard_output),
      screen_(out_, console_output_),
      numbers_(stdin_),
      keys_(console_input()) {}

ReadResult WindowsConsole::read_number(std::int32_t& value) {
  out_.flush();  // the prompt shows before the read
  const ReadResult r = numbers_.read(value);
  screen_.after_input(stdin_.is_console() && r != ReadResult::kEnded);
  return r;
}

int WindowsConsole::getch() {
  if (keys_.may_wait()) out_.flush();
  return keys_.getch();
}

void WindowsConsole::delay(int ms) {
  if (!console_output_ || ms <= 0) return;  // no console: the click takes no time
  out_.flush();                             // the report line shows before its click
  if (tone_hz_ > 0) {
    // The console's bell where the system has no speaker tone to give.
    if (Beep(static_cast<DWORD>(tone_hz_), static_cast<DWORD>(ms)) == 0) ring_console_bell();
    return;
  }
  Sleep(static_cast<DWORD>(ms));
}

std::uint32_t WindowsConsole::clock_seconds() {
  return static_cast<std::uint32_t>(std::time(nullptr));
}

void WindowsConsole::start_key_mode() { enter_key_mode(); }

void WindowsConsole::exit(int status) {
  out_.flush();
  restore_console();
  std::exit(status);
}

}  // namespace velundra
