// What a web page supplies to the console of a run (run_console.h): the
// terminal widget is both the screen and the keyboard, as a terminal is when
// both standard streams are on it. The program writes the bytes it writes to
// a POSIX terminal, in UTF-8, at the size the page chose for the widget; the
// widget's key bytes go through the terminal key decoder and the entry's line
// editor. Every report clicks (unless quiet) and waits for a key; the page's
// audio keeps the click's time. Plain C++ over page_bridge.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/number_reader.h"
#include "console/output_buffer.h"
#include "console/run_console.h"
#include "console/web/page_keyboard.h"
#include "console/web/page_lines.h"

namespace velundra {

// Standard input where there is none to read: every number is typed.
class NoInput final : public InputSource {
 public:
  int next() override { return kEnd; }
  unsigned reads() const override { return 0; }
};

// The widget as standard output: it takes every write, in any pieces, and
// after each the page is told the lines as they read.
class WidgetSink final : public OutputSink {
 public:
  explicit WidgetSink(PageLines& lines) : lines_(lines) {}
  void write(std::string_view bytes) override;

 private:
  PageLines& lines_;
};

class PageSystem final : public ConsoleSystem {
 public:
  PageSystem();

  void enter_key_mode() override {}  // the widget never echoes
  void tone(int hz, int ms) override;
  std::uint32_t clock_seconds() override;
  [[noreturn]] void end(int status) override;

 private:
  StreamFacts streams_;
  PageLines lines_;
  WidgetSink screen_{lines_};
  NoInput no_input_;
  PageKeyboard keys_;
};

}  // namespace velundra
