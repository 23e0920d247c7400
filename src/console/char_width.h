// How many columns a terminal gives one character. A table made from
// Unicode's data (char_width_table.h), not wcwidth(): the C library answers
// by the locale (not at all under some C.UTF-8 locales) and Windows has none.
#pragma once

#include <string_view>

namespace velundra {

// The code point of one whole UTF-8 character; its lead byte's value when
// the bytes are not one.
char32_t utf8_code_point(std::string_view bytes);

// 2 for the East Asian wide and fullwidth characters and the emoji, 0 for
// combining marks and other characters that take no column of their own, 1
// otherwise (control characters included), as the GNU C library's wcwidth()
// gives them in C.UTF-8 (scripts/make_char_width_table.py has the rules).
int column_width(char32_t c);

// The columns of one character as the screen gets it: one byte a column
// where the charset is not UTF-8.
inline int character_width(std::string_view bytes, bool utf8) {
  return utf8 ? column_width(utf8_code_point(bytes)) : 1;
}

}  // namespace velundra
