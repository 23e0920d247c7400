// A console for tests: records what is written and clicked, answers reads and
// key waits from scripts, and turns exit into an exception the test can catch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "shared/console.h"
#include "shared/state.h"

namespace velundra::testing {

struct ExitCalled {
  int status;
};

class FakeConsole : public Console {
 public:
  std::string out;  // everything written, screen operations as markers
  int clicks = 0;
  int key_waits = 0;
  std::deque<int> keys;  // answered in turn; then default_key
  int default_key = ' ';
  std::deque<std::optional<std::int32_t>> numbers;  // nullopt: no number; empty: ended

  void clrscr() override { out += "<clr>"; }
  void gotoxy(int column, int row) override {
    out += '<';
    out += std::to_string(column);
    out += ',';
    out += std::to_string(row);
    out += '>';
  }
  void delline() override { out += "<del>"; }
  void write(std::string_view text) override { out.append(text); }
  ReadResult read_number(std::int32_t& value) override {
    if (numbers.empty()) return ReadResult::kEnded;
    const auto n = numbers.front();
    numbers.pop_front();
    if (!n) return ReadResult::kNoNumber;
    value = *n;
    return ReadResult::kNumber;
  }
  int getch() override {
    ++key_waits;
    if (keys.empty()) return default_key;
    const int k = keys.front();
    keys.pop_front();
    return k;
  }
  void sound(int hz) override {
    if (hz == 1000) ++clicks;
  }
  void nosound() override {}
  void delay(int) override {}
  std::uint32_t clock_seconds() override { return seconds; }
  [[noreturn]] void exit(int status) override { throw ExitCalled{status}; }

  std::uint32_t seconds = 1;
};

// A console double that answers at once and takes report lines straight
// into a small buffer of its own (Console::line_space()), as the console of
// a run without a terminal takes them into its output buffer: a search then
// forms its lines the way it does for a real run, the buffer filling every
// few lines. What was written is out once text() has gathered it.
class StraightLinesConsole : public FakeConsole {
 public:
  StraightLinesConsole() {
    answers_at_once_ = true;
    line_space_ = &space_;
  }
  void write(std::string_view text) override {
    gather();
    FakeConsole::write(text);
  }
  char* line_room(std::size_t n) override {
    gather();
    return FakeConsole::line_room(n);
  }
  // Everything written so far, in order.
  const std::string& text() {
    gather();
    return out;
  }

 private:
  void gather() {
    out.append(buffer_, static_cast<std::size_t>(space_.next - buffer_));
    space_.next = buffer_;
  }
  static constexpr std::size_t kBufferSize = 3 * kLineRoom;
  char buffer_[kBufferSize] = {};
  LineSpace space_ = {buffer_, buffer_ + kBufferSize - kLineRoom};
};

// Installs a fresh console double and the start-of-run state for one test.
template <typename Double>
class BasicConsoleScope {
 public:
  BasicConsoleScope() {
    reset_state();
    set_console(&console_);
  }
  ~BasicConsoleScope() { set_console(nullptr); }
  BasicConsoleScope(const BasicConsoleScope&) = delete;
  BasicConsoleScope& operator=(const BasicConsoleScope&) = delete;
  Double& operator*() { return console_; }
  Double* operator->() { return &console_; }

 private:
  Double console_;
};

using ConsoleScope = BasicConsoleScope<FakeConsole>;
using StraightLinesScope = BasicConsoleScope<StraightLinesConsole>;

}  // namespace velundra::testing
