#include "console/windows/console-win32.h"

#include <windows.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "console/windows/console_modes-win32.h"
#include "console/windows/console_output-win32.h"

namespace velundra {

namespace {

// The entry's editing keys as the Windows console has them: Backspace erases,
// ESC empties the line, Ctrl-Z and Enter on an empty line end the input.
constexpr EditKeys kEditKeys{0x08, 27, 0x17, EndOfInputKey::kCtrlZ};

// A failed write to the console that shows the entry beside a redirected
// output: the console has gone, so the run ends.
[[noreturn]] void fail_console_screen(int) {
  restore_console();
  ExitProcess(1);
}

}  // namespace

WindowsConsole::Streams WindowsConsole::look_at_streams() {
  take_console();  // before anything else looks at the console
  Streams s{};
  s.out_console = output_is_console();
  DWORD mode = 0;
  s.in_console = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
  s.waits = s.out_console && console_input() != nullptr;
  s.typed_entry = s.waits && s.in_console;
  s.entry_on_console = !s.out_console && s.in_console && console_screen() != nullptr;
  return s;
}

WindowsConsole::WindowsConsole(const RunOptions& options)
    : options_(options),
      streams_(look_at_streams()),
      copy_(streams_.out_console
                ? std::optional<ScreenCopy>(std::in_place, Screen::kRows, Screen::kColumns, true)
                : std::nullopt),
      out_(1, fail_standard_output),
      screen_(out_, streams_.out_console, copy_ ? &*copy_ : nullptr),
      console_out_(kConsoleScreenFd, fail_console_screen),
      console_screen_(console_out_, true),
      screens_(out_, screen_, console_out_, console_screen_, streams_.entry_on_console,
               streams_.in_console && streams_.out_console),
      typed_(*this, kEditKeys, true),
      numbers_(streams_.typed_entry ? static_cast<ByteSource&>(typed_) : stdin_),
      keys_(streams_.waits ? console_input() : nullptr) {
  // Keys typed from now on wait unechoed for the read or report that takes them.
  if (streams_.waits) enter_key_mode();
}

unsigned WindowsConsole::lines_fetched() const {
  return streams_.typed_entry ? typed_.lines() : stdin_.reads();
}

ReadResult WindowsConsole::read_number(std::int32_t& value) {
  if (numbers_given_ < options_.number_count) {
    // A number from the command line, shown after its prompt as if typed.
    value = options_.numbers[numbers_given_++];
    screens_.show_given(value);
    return ReadResult::kNumber;
  }
  screens_.begin_read();  // the prompt shows before the read
  const unsigned before = lines_fetched();
  const ReadResult r = numbers_.read(value);
  const bool enter_shown = streams_.in_console && lines_fetched() != before;
  screens_.show_read(r == ReadResult::kEnded ? std::string_view() : numbers_.taken(), enter_shown);
  return r;
}

bool WindowsConsole::next_key(TypedKey& key) {
  out_.flush();
  int code = EndOfInputKey::kHeld;
  while (code == EndOfInputKey::kHeld) {
    key_ = keys_.next_key();
    if (key_.ended) return false;
    code = end_of_input_.take(key_.codes.codes[0]);
  }
  key.code = code;
  key.bytes = code == EndOfInputKey::kCtrlZ ? std::string_view()
                                            : std::string_view(key_.bytes, key_.length);
  return true;
}

void WindowsConsole::show(std::string_view echo) {
  screen_.write(echo);
  out_.flush();
}

int WindowsConsole::getch() {
  if (keys_.may_wait()) out_.flush();
  return keys_.getch();
}

void WindowsConsole::delay(int ms) {
  if (!streams_.waits || ms <= 0) return;  // nothing waits: the click takes no time
  out_.flush();                            // the report line shows before its click
  if (tone_hz_ > 0 && !options_.quiet) {
    // The console's bell where the system has no speaker tone to give.
    if (Beep(static_cast<DWORD>(tone_hz_), static_cast<DWORD>(ms)) == 0) ring_console_bell();
    return;
  }
  Sleep(static_cast<DWORD>(ms));
}

std::uint32_t WindowsConsole::clock_seconds() {
  return static_cast<std::uint32_t>(std::time(nullptr));
}

void WindowsConsole::start_key_mode() {
  // The entry is over: the console beside a redirected output has shown it.
  screens_.end_entry();
}

void WindowsConsole::exit(int status) {
  screens_.flush();
  restore_console();
  std::exit(status);
}

}  // namespace velundra
