#include "console/posix/terminal_system-posix.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "console/posix/terminal_modes-posix.h"

namespace velundra {

namespace {

// The largest terminal the screen is laid out for; a larger window shows it
// in part.
constexpr int kMaxRows = ProgramScreen::kMaxTerminalRows;
constexpr int kMaxColumns = TerminalFrame::kMaxColumns;

// The descriptor is our controlling terminal (the one /dev/tty opened): only
// that terminal answers tcgetsid() with our own session.
bool same_terminal(int fd, int tty) {
  if (tty < 0 || isatty(fd) != 1) return false;
  const pid_t session = tcgetsid(fd);
  return session >= 0 && session == getsid(0);
}

// A terminal that takes no control sequences gets the transcript's form.
bool takes_controls() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

// The size of the window a descriptor's terminal shows, within the screen's
// bounds; rows and columns stay as they are where it has none.
bool window_size_of(int fd, int& rows, int& columns) {
  winsize w = {};
  if (fd < 0 || ioctl(fd, TIOCGWINSZ, &w) != 0 || w.ws_row == 0 || w.ws_col == 0) return false;
  rows = w.ws_row < kMaxRows ? w.ws_row : kMaxRows;
  columns = w.ws_col < kMaxColumns ? w.ws_col : kMaxColumns;
  return true;
}

bool read_window_size(int& rows, int& columns) {
  return window_size_of(STDOUT_FILENO, rows, columns);
}

}  // namespace

StreamFacts TerminalSystem::look_at_streams(const Charset& charset, int tty) {
  StreamFacts s;
  s.out_terminal = isatty(STDOUT_FILENO) == 1;
  s.in_terminal = isatty(STDIN_FILENO) == 1;
  s.waits = s.out_terminal && tty >= 0;
  const bool typed_here = same_terminal(STDIN_FILENO, tty);
  s.typed_entry = s.waits && typed_here;
  s.entry_mirrored = !s.out_terminal && typed_here;
  s.controls = takes_controls();
  s.line_controls = s.controls;
  s.utf8 = charset.is_utf8();
  read_window_size(s.rows, s.columns);
  window_size_of(tty, s.entry_rows, s.entry_columns);
  s.edit_keys = edit_chars();
  return s;
}

TerminalSystem::TerminalSystem(const Charset& charset)
    : charset_(charset),
      tty_(open_controlling_terminal()),
      streams_(look_at_streams(charset, tty_)),
      out_(STDOUT_FILENO, fail_standard_output, streams_.out_terminal),
      tty_out_(tty_, fail_terminal),
      stdin_(STDIN_FILENO),
      keys_(streams_.waits ? tty_ : -1, charset.is_utf8()) {
  parts_ = {&streams_, &out_, &tty_out_, &stdin_, &keys_, read_window_size};
}

void TerminalSystem::enter_key_mode() { ::velundra::enter_key_mode(); }

void TerminalSystem::tone(int hz, int ms) {
  // The tone is the terminal's bell, never a byte in standard output; a bell
  // that cannot be written is a click missed, nothing more.
  if (hz > 0) (void)!::write(tty_, "\a", 1);
  timespec t{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

std::string_view TerminalSystem::in_charset(std::string_view utf8, std::string& converted) {
  if (!charset_.needs_conversion(utf8)) return utf8;
  converted = charset_.convert(utf8);
  return converted;
}

void TerminalSystem::end(int status) {
  restore_terminal();
  std::exit(status);
}

}  // namespace velundra
