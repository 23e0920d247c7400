#include "console/posix/terminal_console.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "console/posix/terminal_modes.h"

namespace velundra {

namespace {

// Bounds of the screen copy; a larger window is copied in part.
constexpr int kMaxRows = 200;
constexpr int kMaxColumns = 500;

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

// A failed write to the terminal that shows the entry beside a redirected
// output: the terminal has gone, so the run ends as at a hangup.
[[noreturn]] void fail_terminal(int) {
  restore_terminal();
  _exit(128 + SIGHUP);
}

// The size of the window standard output shows, within the copy's bounds;
// rows and columns stay as they are where it has none.
void window_size(int& rows, int& columns) {
  winsize w = {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) != 0 || w.ws_row == 0 || w.ws_col == 0) return;
  rows = w.ws_row < kMaxRows ? w.ws_row : kMaxRows;
  columns = w.ws_col < kMaxColumns ? w.ws_col : kMaxColumns;
}

}  // namespace

TerminalConsole::Streams TerminalConsole::look_at_streams() {
  Streams s{};
  s.tty = open_controlling_terminal();
  s.out_terminal = isatty(STDOUT_FILENO) == 1;
  s.in_terminal = isatty(STDIN_FILENO) == 1;
  s.waits = s.out_terminal && s.tty >= 0;
  const bool typed_here = same_terminal(STDIN_FILENO, s.tty);
  s.typed_entry = s.waits && typed_here;
  s.entry_on_tty = !s.out_terminal && typed_here;
  s.controls = takes_controls();
  s.rows = Screen::kRows;
  s.columns = Screen::kColumns;
  window_size(s.rows, s.columns);
  note_output_is_terminal(s.out_terminal);
  return s;
}

TerminalConsole::TerminalConsole(const Charset& charset, const RunOptions& options)
    : charset_(charset),
      options_(options),
      streams_(look_at_streams()),
      copy_(streams_.out_terminal ? std::optional<ScreenCopy>(std::in_place, streams_.rows,
                                                              streams_.columns, charset.is_utf8())
                                  : std::nullopt),
      out_(STDOUT_FILENO, fail_standard_output),
      screen_(out_, streams_.out_terminal && streams_.controls, copy_ ? &*copy_ : nullptr),
      tty_out_(streams_.tty, fail_terminal),
      tty_screen_(tty_out_, streams_.controls),
      screens_(out_, screen_, tty_out_, tty_screen_, streams_.entry_on_tty,
               streams_.in_terminal && streams_.out_terminal),
      stdin_(STDIN_FILENO),
      typed_(*this, edit_chars(), charset.is_utf8(), streams_.controls),
      numbers_(streams_.typed_entry ? static_cast<ByteSource&>(typed_) : stdin_),
      keys_(streams_.waits ? streams_.tty : -1, charset.is_utf8()) {
  if (streams_.waits) {
    // Keys typed from now on wait unseen for the read or the report that
    // takes them.
    enter_key_mode();
    keys_.on_events(&TerminalConsole::on_events, this);
    stdin_.on_events(&TerminalConsole::on_events, this);
  }
}

void TerminalConsole::on_events(void* self, TerminalEvents events) {
  auto* c = static_cast<TerminalConsole*>(self);
  if (in_background() || !c->copy_) return;  // the fg that ends it repaints
  if (events.resized) {
    int rows = c->copy_->rows();
    int columns = c->copy_->columns();
    window_size(rows, columns);
    c->copy_->resize(rows, columns);
  }
  c->screen_.repaint();
  c->out_.flush();
}

void TerminalConsole::write(std::string_view text) {
  // Report lines are pure ASCII and go out as they are; only the Turkish
  // texts of the banner and the entry may need another charset.
  if (!charset_.needs_conversion(text)) {
    screens_.write(text);
  } else {
    screens_.write(charset_.convert(text));
  }
}

// A report line goes straight into the output buffer where nothing else must
// see it: no copy of the screen to keep (output is no terminal), the entry no
// longer shown twice, and the line starting a row as the screen expects.
char* TerminalConsole::line_room(std::size_t n) {
  line_in_place_ = lines_in_place_ && screen_.at_line_start() && n <= OutputBuffer::kCapacity;
  return line_in_place_ ? out_.room(n) : Console::line_room(n);
}

void TerminalConsole::put_line(std::size_t n) {
  if (line_in_place_) {
    out_.commit(n);
  } else {
    Console::put_line(n);
  }
}

unsigned TerminalConsole::lines_fetched() const {
  return streams_.typed_entry ? typed_.lines() : stdin_.reads();
}

ReadResult TerminalConsole::read_number(std::int32_t& value) {
  if (numbers_given_ < options_.number_count) {
    // A number from the command line, shown after its prompt as if typed.
    value = options_.numbers[numbers_given_++];
    screens_.show_given(value);
    return ReadResult::kNumber;
  }
  // A prompt shows before its read (and the row where a typed line begins is
  // noted) wherever a terminal is involved: typed numbers, or a screen that
  // waits with a pipe that has nothing yet. From a file or pipe into a file
  // or pipe nobody watches the prompts: the entry goes out whole, as stdio
  // buffers such output.
  if (streams_.in_terminal || streams_.out_terminal) screens_.begin_read();
  const unsigned before = lines_fetched();
  const ReadResult r = numbers_.read(value);
  const bool enter_shown = streams_.in_terminal && lines_fetched() != before;
  screens_.show_read(r == ReadResult::kEnded ? std::string_view() : numbers_.taken(), enter_shown);
  return r;
}

bool TerminalConsole::next_key(TypedKey& key) {
  out_.flush();
  key_ = keys_.next_key();
  if (key_.ended) return false;
  key.code = key_.decoded.codes[0];
  key.bytes = std::string_view(reinterpret_cast<const char*>(key_.bytes), key_.length);
  return true;
}

void TerminalConsole::show(std::string_view echo) {
  screen_.write(echo);
  out_.flush();
}

int TerminalConsole::getch() {
  // Nothing waits where output does not reach the terminal: every report is
  // answered at once, as by Enter.
  if (!streams_.waits) return kKeyEnter;
  if (keys_.may_wait()) out_.flush();
  return keys_.getch();
}

void TerminalConsole::sound(int hz) {
  if (!streams_.waits || options_.quiet || hz <= 0) return;
  out_.flush();  // the report line shows before its click
  // The tone is the terminal's bell, never a byte in standard output.
  (void)!::write(streams_.tty, "\a", 1);
}

void TerminalConsole::delay(int ms) {
  if (!streams_.waits || ms <= 0) return;  // nothing waits: the click takes no time
  timespec t{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

std::uint32_t TerminalConsole::clock_seconds() {
  return static_cast<std::uint32_t>(std::time(nullptr));
}

void TerminalConsole::start_key_mode() {
  // The entry is over: the terminal beside a redirected output has shown it.
  screens_.end_entry();
  lines_in_place_ = !copy_;
}

void TerminalConsole::exit(int status) {
  screens_.flush();
  restore_terminal();
  std::exit(status);
}

}  // namespace velundra
