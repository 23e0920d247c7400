#include "dialogue/charset.h"

namespace velundra {

// For now every terminal is taken to be UTF-8.
Charset Charset::from_locale() { return Charset("UTF-8"); }

Charset::Charset(std::string_view codeset) : codeset_(codeset) {}

std::string Charset::convert(std::string_view utf8) const { return std::string(utf8); }

}  // namespace velundra
