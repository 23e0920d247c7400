#include "dialogue/terminal_console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

#include "dialogue/terminal_modes.h"
#include "shared/line.h"

namespace velundra {

TerminalConsole::TerminalConsole(const Charset& charset, const RunOptions& options)
    : charset_(charset),
      tty_(open_controlling_terminal()),
      out_(STDOUT_FILENO, fail_standard_output),
      screen_(out_, isatty(STDOUT_FILENO) == 1),
      stdin_(STDIN_FILENO),
      stdin_is_terminal_(isatty(STDIN_FILENO) == 1),
      numbers_(stdin_),
      keys_(tty_, charset.is_utf8()),
      options_(options) {}

void TerminalConsole::write(std::string_view text) {
  // Report lines are pure ASCII and go out as they are; only the Turkish
  // texts of the banner and the entry may need another charset.
  if (!charset_.needs_conversion(text)) {
    screen_.write(text);
  } else {
    const std::string converted = charset_.convert(text);
    screen_.write(converted);
  }
}

ReadResult TerminalConsole::read_number(std::int32_t& value) {
  if (numbers_given_ < options_.number_count) {
    // A number from the command line shows after its prompt as if typed.
    value = options_.numbers[numbers_given_++];
    Line<16> echo;
    echo << value << "\n";
    screen_.write(echo.view());
    return ReadResult::kNumber;
  }
  out_.flush();  // the prompt shows before the read
  const ReadResult r = numbers_.read(value);
  screen_.after_input(stdin_is_terminal_ && r != ReadResult::kEnded);
  return r;
}

int TerminalConsole::getch() {
  if (keys_.may_wait()) out_.flush();
  return keys_.getch();
}

void TerminalConsole::sound(int hz) {
  if (options_.quiet || tty_ < 0 || hz <= 0) return;
  out_.flush();  // the report line shows before its click
  // The tone is the terminal's bell, never a byte in standard output.
  (void)!::write(tty_, "\a", 1);
}

void TerminalConsole::delay(int ms) {
  if (tty_ < 0 || ms <= 0) return;  // no terminal: the click takes no time
  timespec t{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

std::uint32_t TerminalConsole::clock_seconds() {
  return static_cast<std::uint32_t>(std::time(nullptr));
}

void TerminalConsole::start_key_mode() { enter_key_mode(); }

void TerminalConsole::exit(int status) {
  out_.flush();
  restore_terminal();
  std::exit(status);
}

}  // namespace velundra
