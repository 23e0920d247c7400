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
  void set_answers_at_once(bool on) { answers_at_once_ = on; }

  std::uint32_t seconds = 1;
};

// A console double that answers at once, as the console of a run without
// a terminal does: no report clicks or waits.
class AtOnceConsole : public FakeConsole {
 public:
  AtOnceConsole() { answers_at_once_ = true; }
  // Everything written so far, in order.
  const std::string& text() const { return out; }
};

// Installs a fresh console double for one test.
template <typename Double>
class BasicConsoleScope {
 public:
  BasicConsoleScope() { set_console(&console_); }
  ~BasicConsoleScope() { set_console(nullptr); }
  BasicConsoleScope(const BasicConsoleScope&) = delete;
  BasicConsoleScope& operator=(const BasicConsoleScope&) = delete;
  Double& operator*() { return console_; }
  Double* operator->() { return &console_; }

 private:
  Double console_;
};

using ConsoleScope = BasicConsoleScope<FakeConsole>;
using AtOnceScope = BasicConsoleScope<AtOnceConsole>;

}  // namespace velundra::testing
