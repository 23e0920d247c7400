#include "console/web/console-web.h"

#include <ctime>

#include "console/web/page_system.h"

namespace velundra {

namespace {

// The widget is a screen in UTF-8 and takes control sequences.
constexpr bool kUtf8 = true;

// The widget takes every write; only a buffer with no screen behind it (the
// mirror, which is never written) would fail, and end the run.
[[noreturn]] void no_screen(int) { page::end_run(1); }

}  // namespace

PageConsole::PageConsole(const RunOptions& options)
    : options_(options),
      copy_(Screen::kRows, Screen::kColumns, kUtf8),
      out_(1, no_screen),
      screen_(out_, true, &copy_),
      unused_out_(-1, no_screen),
      unused_screen_(unused_out_, true),
      screens_(out_, screen_, unused_out_, unused_screen_, false, true),
      typed_(*this, EditKeys{}, kUtf8),
      numbers_(typed_) {}

ReadResult PageConsole::read_number(std::int32_t& value) {
  if (numbers_given_ < options_.number_count) {
    // A number from the query string, shown after its prompt as if typed.
    value = options_.numbers[numbers_given_++];
    screens_.show_given(value);
    return ReadResult::kNumber;
  }
  screens_.flush();  // the prompt shows before the read
  const unsigned before = typed_.lines();
  const ReadResult r = numbers_.read(value);
  const bool enter_shown = typed_.lines() != before;
  screens_.show_read(r == ReadResult::kEnded ? std::string_view() : numbers_.taken(), enter_shown);
  return r;
}

bool PageConsole::next_key(TypedKey& key) {
  out_.flush();
  key_ = keys_.next_key();
  key.code = key_.decoded.codes[0];
  key.bytes = std::string_view(reinterpret_cast<const char*>(key_.bytes), key_.length);
  return true;
}

void PageConsole::show(std::string_view echo) {
  screen_.write(echo);
  out_.flush();
}

int PageConsole::getch() {
  if (keys_.may_wait()) out_.flush();
  return keys_.getch();
}

void PageConsole::delay(int ms) {
  if (ms <= 0) return;
  out_.flush();  // the report line shows before its click
  // The page's audio keeps the time: the tone is queued and nothing waits.
  if (tone_hz_ > 0 && !options_.quiet) page::click(tone_hz_, ms);
}

std::uint32_t PageConsole::clock_seconds() {
  return static_cast<std::uint32_t>(std::time(nullptr));
}

void PageConsole::exit(int status) {
  screens_.flush();
  page::end_run(status);
}

}  // namespace velundra
