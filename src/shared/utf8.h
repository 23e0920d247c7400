// UTF-8 as the program reads it back: from the screen's output, from typed
// keys, from its own texts.
#pragma once

#include <cstddef>

namespace velundra {

// Length of the UTF-8 character led by b: 1 for ASCII, 2 to 4 for a lead
// byte, 0 for a byte that cannot lead one (a continuation byte, an overlong
// lead, a lead beyond U+10FFFF).
constexpr std::size_t utf8_length(unsigned char b) {
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

// A continuation byte (10xxxxxx) of a character.
constexpr bool utf8_continues(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace velundra
