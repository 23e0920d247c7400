#include "dialogue/quoting.h"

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

// The length of the whole, printable UTF-8 character at the start of `rest`,
// or 0: a stray byte, a character cut short, an overlong or surrogate form,
// or a C1 control (U+0080 to U+009F, led by 0xC2 0x80..0x9F).
std::size_t printable_utf8(std::string_view rest) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
  const std::size_t n = utf8_length(byte(0));
  if (n < 2 || n > rest.size()) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if (!utf8_continues(byte(i))) return 0;
  const unsigned char second = byte(1);
  if (n == 2 && byte(0) == 0xC2 && second < 0xA0) return 0;   // C1
  if (n == 3 && byte(0) == 0xE0 && second < 0xA0) return 0;   // overlong
  if (n == 3 && byte(0) == 0xED && second >= 0xA0) return 0;  // surrogate
  if (n == 4 && byte(0) == 0xF0 && second < 0x90) return 0;   // overlong
  if (n == 4 && byte(0) == 0xF4 && second >= 0x90) return 0;  // past U+10FFFF
  return n;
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
    } else if (const std::size_t n = utf8 && b >= 0x80 ? printable_utf8(value.substr(i)) : 0) {
      piece = value.substr(i, n);
      taken = n;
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
