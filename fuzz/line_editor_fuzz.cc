// The entry's line editor over any keys a terminal might send. Input layout:
// byte 0 holds the UTF-8 flag and the column where the line starts, byte 1
// whether the terminal takes cursor controls and the row's width, the rest
// is what is typed, decoded into keys by the program's own key decoder. The
// echo, drawn on a terminal's grid, must show exactly the line being
// edited, so that what the user sees is what the number reader gets.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "console/decoding_keyboard.h"
#include "console/key_decoder.h"
#include "console/line_editor.h"
#include "console/spelled_echo.h"
#include "fuzz_check.h"
#include "support/terminal_grid.h"

namespace {

using velundra::LineEditor;

constexpr int kMaxColumns = 80;
constexpr int kRows = 64;  // the line is followed while it fits on them

// Where the next character goes: a pending wrap puts it on the next row.
std::pair<int, int> next_place(const velundra::TerminalGrid& copy) {
  if (copy.wrap_pending()) return {copy.row() + 1, 1};
  return {copy.row(), copy.column()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool utf8 = (data[0] & 0x80) != 0;
  const bool controls = (data[1] & 0x80) != 0;
  const int columns = 1 + (data[1] & 0x7F) % kMaxColumns;
  // Up to one past the last column: the prompt filled its row.
  const int column = 1 + (data[0] & 0x7F) % (columns + 1);
  const unsigned char* typed = data + 2;
  const std::size_t n = size - 2;

  const std::string prompt(static_cast<std::size_t>(column - 1), 'p');
  velundra::TerminalGrid screen(kRows, columns, utf8);
  screen.put(prompt);
  LineEditor editor(velundra::EditKeys{}, utf8, controls);
  editor.begin(screen.wrap_pending() ? columns + 1 : screen.column(), columns);

  std::size_t pos = 0;
  while (pos < n) {
    const velundra::DecodedKey k =
        velundra::decode_key(typed + pos, n - pos, velundra::kEscWaitMs, utf8);
    FUZZ_CHECK(k.consumed > 0);  // everything has come: every key is whole
    const velundra::KeyPress key = velundra::key_press(
        k, std::string_view(reinterpret_cast<const char*>(typed) + pos, k.consumed));
    pos += k.consumed;

    std::string echo;
    velundra::testing::SpelledEcho spelled(echo);
    const LineEditor::Outcome outcome = editor.feed(key, spelled);
    const std::string_view line = editor.line();
    if (outcome == LineEditor::Outcome::kInputEnded) {
      FUZZ_CHECK(line.find_first_not_of(' ') == std::string_view::npos && echo.empty());
      return 0;
    }
    if (outcome == LineEditor::Outcome::kLineDone) {
      FUZZ_CHECK(line.find_first_not_of(" \n") != std::string_view::npos && line.back() == '\n' &&
                 echo == "\n");
      // The number reader takes no control character but the line's end.
      for (std::size_t i = 0; i + 1 < line.size(); ++i)
        FUZZ_CHECK(static_cast<unsigned char>(line[i]) >= 0x20 && line[i] != 0x7F);
      return 0;
    }
    screen.put(echo);
    // What the echo left on the screen is the line drawn afresh: the user
    // sees what the number reader will get. Without cursor controls it never
    // reaches the row's last column.
    // Without cursor controls the line may have moved, whole, to the start
    // of the row below the prompt's.
    const bool moved = !controls && screen.row() == 2;
    velundra::TerminalGrid fresh(kRows, columns, utf8);
    fresh.put(prompt);
    if (moved) fresh.put("\n");
    fresh.put(line);
    if (next_place(fresh).first >= kRows) return 0;  // no longer on the grid's rows
    if (!controls && !line.empty())
      FUZZ_CHECK(fresh.row() == (moved ? 2 : 1) && !fresh.wrap_pending());
    for (int r = 1; r <= kRows; ++r) FUZZ_CHECK(screen.text(r) == fresh.text(r));
    FUZZ_CHECK(next_place(screen) == next_place(fresh));
  }
  return 0;
}
