// The entry's line editor over any keys a terminal might send. Input layout:
// byte 0 holds the UTF-8 flag and the column where the line starts, the rest
// is what is typed, decoded into keys by the program's own key decoder. The
// echo, drawn on a copy of the screen, must show exactly the line being
// edited, so that what the user sees is what the number reader gets.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/line_editor.h"
#include "console/posix/key_decoder.h"
#include "console/screen_copy.h"
#include "fuzz_check.h"

namespace {

using velundra::LineEditor;

constexpr int kColumns = 80;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool utf8 = (data[0] & 0x80) != 0;
  const int column = 1 + (data[0] & 0x7F) % kColumns;
  const unsigned char* typed = data + 1;
  const std::size_t n = size - 1;

  velundra::ScreenCopy screen(1, kColumns, utf8);
  screen.move(column, 1);
  LineEditor editor(velundra::EditKeys{}, utf8);
  editor.begin(column, kColumns);

  std::size_t pos = 0;
  while (pos < n) {
    const velundra::DecodedKey k =
        velundra::decode_key(typed + pos, n - pos, velundra::kEscWaitMs, utf8);
    FUZZ_CHECK(k.consumed > 0);  // everything has come: every key is whole
    const velundra::TypedKey key{
        k.codes[0], std::string_view(reinterpret_cast<const char*>(typed) + pos, k.consumed)};
    pos += k.consumed;

    std::string echo;
    const LineEditor::Outcome outcome = editor.feed(key, echo);
    const std::string_view line = editor.line();
    if (outcome == LineEditor::Outcome::kInputEnded) {
      FUZZ_CHECK(line.empty() && echo.empty());
      return 0;
    }
    if (outcome == LineEditor::Outcome::kLineDone) {
      FUZZ_CHECK(!line.empty() && line.back() == '\n' && echo == "\n");
      // The number reader takes no control character but the line's end.
      for (std::size_t i = 0; i + 1 < line.size(); ++i)
        FUZZ_CHECK(static_cast<unsigned char>(line[i]) >= 0x20 && line[i] != 0x7F);
      return 0;
    }
    screen.put(echo);
    // What the echo left on the row is the line drawn afresh: the user sees
    // what the number reader will get. It never reaches the row's last column.
    velundra::ScreenCopy fresh(1, kColumns, utf8);
    fresh.move(column, 1);
    fresh.put(line);
    int characters = 0;
    for (const char ch : line) {
      if (!utf8 || (static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++characters;
    }
    FUZZ_CHECK(column + characters <= kColumns);
    FUZZ_CHECK(screen.text(1) == fresh.text(1));
    FUZZ_CHECK(screen.column() == fresh.column());
  }
  return 0;
}
