// A value from outside (an argument, a link's query) as a message repeats it
// between its quotes ('%s'), the way GNU tools quote: nothing in it can act on
// the terminal that shows the message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velundra {

// The most of a value a message shows, in bytes of the escaped text; the
// rest is cut and "..." stands for it.
inline constexpr std::size_t kQuotedBound = 40;

// `value` escaped for the inside of '...': \a \b \t \n \v \f \r, \\ and \'
// for those characters, every other control byte (C0, DEL and, in UTF-8,
// the C1 controls), the bytes of every format character (Unicode's category
// Cf: the invisible ones and those that turn the text's direction, U+202E)
// and every byte that is no whole UTF-8 character as three octal digits
// (\033). utf8: the charset of the terminal, as the locale names it, is
// UTF-8, so a valid printable character stays as it is; otherwise every byte
// above 0x7F is escaped. Cut before kQuotedBound is passed, never inside a
// character or an escape.
std::string escape_quoted(std::string_view value, bool utf8);

}  // namespace velundra
