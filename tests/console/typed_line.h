// Typed lines for the entry's line editor: keys as a keyboard hands them
// over (a code and the bytes it came as), a terminal double that shows the
// echo, and the table of cases both line editor tests read.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/line_editor.h"
#include "console/spelled_echo.h"
#include "shared/pc_keys.h"
#include "shared/utf8.h"

namespace velundra::testing {

struct Keystroke {
  int code;
  std::string bytes;
};

// Typed text as plain keys, as every keyboard gives them: one UTF-8
// character (or, in a single-byte charset, one byte) a key; its code is
// itself up to 0xFF, '?' beyond; CR and LF are Enter. A byte that leads no
// whole character is a key of its own.
inline std::vector<Keystroke> plain_keys(std::string_view typed, bool utf8) {
  std::vector<Keystroke> keys;
  std::size_t i = 0;
  while (i < typed.size()) {
    const auto lead = static_cast<unsigned char>(typed[i]);
    std::size_t n = utf8 ? utf8_length(lead) : 1;
    if (n == 0 || i + n > typed.size()) n = 1;
    char32_t c = n == 1 ? lead : lead & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k)
      c = (c << 6) | (static_cast<unsigned char>(typed[i + k]) & 0x3F);
    const int code = lead == '\r' || lead == '\n' ? kKeyEnter
                     : c <= 0xFF                  ? static_cast<int>(c)
                                                  : '?';
    keys.push_back({code, std::string(typed.substr(i, n))});
    i += n;
  }
  return keys;
}

// Everything typed is there at once; shown is what the editor echoed.
class TypedKeys : public LineTerminal {
 public:
  TypedKeys(std::vector<Keystroke> keys, int column, int columns = 80)
      : keys_(std::move(keys)), column_(column), columns_(columns) {}

  KeyPress next_key() override {
    KeyPress key;
    if (next_ == keys_.size()) {
      key.ended = true;
      return key;
    }
    key.count = 1;
    key.codes[0] = keys_[next_].code;
    key.bytes = keys_[next_].bytes;
    ++next_;
    return key;
  }
  EchoScreen& echo() override { return spelled_; }
  void echoed() override {}
  int cursor_column() const override { return column_; }
  int columns() const override { return columns_; }

  std::string shown;

 private:
  SpelledEcho spelled_{shown};
  std::vector<Keystroke> keys_;
  std::size_t next_ = 0;
  int column_;
  int columns_;
};

// The lines the source hands over, each with its '\n'; "<end>" once it ends.
inline std::vector<std::string> lines_of(EditedLineSource& source) {
  std::vector<std::string> lines(1);
  for (int c = source.next(); c != ByteSource::kEnd; c = source.next()) {
    lines.back() += static_cast<char>(c);
    if (c == '\n') lines.emplace_back();
  }
  lines.back() = "<end>";
  return lines;
}

// One typed line, what the number reader gets from it and what the screen
// shows.
struct LineCase {
  const char* name;
  std::string typed;
  std::vector<std::string> lines;
  std::string shown;
  int column = 60;
  bool utf8 = true;
  EditKeys keys = {};
  int columns = 80;
  bool controls = false;  // the terminal takes cursor controls
};

inline void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// The case's lines and echo, with its text typed as `keys`.
inline void expect_lines_and_echo(const LineCase& c, std::vector<Keystroke> keys) {
  TypedKeys terminal(std::move(keys), c.column, c.columns);
  EditedLineSource source(terminal, c.keys, c.utf8, c.controls);
  EXPECT_EQ(lines_of(source), c.lines);
  EXPECT_EQ(terminal.shown, c.shown);
  EXPECT_EQ(source.lines(), c.lines.size() - 1);
}

// The echo of one erase on the cursor's row: back, blank, back.
inline const std::string kRub = "\b \b";

}  // namespace velundra::testing
