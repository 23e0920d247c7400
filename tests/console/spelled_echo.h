// A line editor's echo spelled as the bytes a terminal would take for it,
// so that a test can compare it with a string or read it back through a
// terminal model: text, BS, LF, CUU (ESC [n A), CHA (ESC [n G), EL (ESC [K).
#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"

namespace velundra::testing {

class SpelledEcho final : public EchoScreen {
 public:
  explicit SpelledEcho(std::string& out) : out_(out) {}
  void text(std::string_view character, int) override { out_ += character; }
  void back() override { out_ += '\b'; }
  void up(int rows) override { out_ += "\x1b[" + std::to_string(rows) + "A"; }
  void to_column(int column) override { out_ += "\x1b[" + std::to_string(column) + "G"; }
  void erase_to_end() override { out_ += "\x1b[K"; }
  void line_break() override { out_ += '\n'; }

 private:
  std::string& out_;
};

}  // namespace velundra::testing
