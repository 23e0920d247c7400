#include "dialogue/quoting.h"

#include <algorithm>
#include <iterator>

#include "shared/utf8.h"

namespace velundra {

namespace {

// The escape that stands for a control byte or a stray byte.
std::string escape_byte(unsigned char b) {
  switch (b) {
    case '\a':
      return "\\a";
    case '\b':
      return "\\b";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\v':
      return "\\v";
    case '\f':
      return "\\f";
    case '\r':
      return "\\r";
    default:
      break;
  }
  const char octal[] = {'\\', static_cast<char>('0' + (b >> 6)),
                        static_cast<char>('0' + ((b >> 3) & 7)), static_cast<char>('0' + (b & 7)),
                        '\0'};
  return octal;
}

// The format characters (Unicode's category Cf, as of Unicode 15): shown,
// they are invisible, and some turn or isolate the text around them
// (U+202E), so a value that holds one would not read as it is.
struct Range {
  char32_t first;
  char32_t last;
};
constexpr Range kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool is_format_character(char32_t c) {
  const auto* after = std::upper_bound(std::begin(kFormatCharacters), std::end(kFormatCharacters),
                                       c, [](char32_t v, const Range& r) { return v < r.first; });
  return after != std::begin(kFormatCharacters) && c <= std::prev(after)->last;
}

// The code point of a whole UTF-8 character of n bytes (2 to 4).
char32_t code_point(std::string_view character) {
  const std::size_t n = character.size();
  const auto lead = static_cast<unsigned char>(character[0]);
  char32_t c = lead & (0x7Fu >> n);
  for (std::size_t i = 1; i < n; ++i)
    c = (c << 6) | (static_cast<unsigned char>(character[i]) & 0x3Fu);
  return c;
}

// The length of the whole UTF-8 character at the start of `rest`, or 0: a
// stray byte, a character cut short, an overlong or surrogate form.
std::size_t whole_utf8(std::string_view rest) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
  const std::size_t n = utf8_length(byte(0));
  if (n < 2 || n > rest.size()) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if (!utf8_continues(byte(i))) return 0;
  const unsigned char second = byte(1);
  if (n == 3 && byte(0) == 0xE0 && second < 0xA0) return 0;   // overlong
  if (n == 3 && byte(0) == 0xED && second >= 0xA0) return 0;  // surrogate
  if (n == 4 && byte(0) == 0xF0 && second < 0x90) return 0;   // overlong
  if (n == 4 && byte(0) == 0xF4 && second >= 0x90) return 0;  // past U+10FFFF
  return n;
}

// A whole character that shows as itself: neither a C1 control (U+0080 to
// U+009F) nor a format character.
bool printable(std::string_view character) {
  const char32_t c = code_point(character);
  return c >= 0xA0 && !is_format_character(c);
}

}  // namespace

std::string escape_quoted(std::string_view value, bool utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < value.size()) {
    const auto b = static_cast<unsigned char>(value[i]);
    std::string_view piece;
    std::string escaped;
    std::size_t taken = 1;
    if (b == '\\' || b == '\'') {
      escaped = {'\\', static_cast<char>(b)};
    } else if (b >= 0x20 && b < 0x7F) {
      piece = value.substr(i, 1);
    } else if (const std::size_t n = utf8 && b >= 0x80 ? whole_utf8(value.substr(i)) : 0) {
      // A character that does not show as itself goes as the escapes of
      // all its bytes together.
      taken = n;
      if (printable(value.substr(i, n))) {
        piece = value.substr(i, n);
      } else {
        for (std::size_t k = 0; k < n; ++k)
          escaped += escape_byte(static_cast<unsigned char>(value[i + k]));
      }
    } else {
      escaped = escape_byte(b);
    }
    if (piece.empty()) piece = escaped;
    if (out.size() + piece.size() > kQuotedBound) return out + "...";
    out.append(piece);
    i += taken;
  }
  return out;
}

}  // namespace velundra
