// The program's texts are UTF-8; a terminal may use another charset.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace velundra {

// Writes UTF-8 texts in the terminal's charset. Only charsets that hold every
// Turkish letter are converted to (ISO-8859-9, IBM857, CP1254 and any other the
// system's iconv knows that holds them); for any other charset, the C locale
// among them, the texts go out as UTF-8, which nearly every terminal reads.
class Charset {
 public:
  // The charset of the terminal as the locale names it (LC_ALL, LC_CTYPE,
  // LANG): UTF-8 straight from a name that says so (or names the C locale),
  // the locale's codeset otherwise. Leaves the program's own LC_CTYPE as it
  // found it.
  static Charset from_locale();
  // Whether a locale's name alone says the texts go out as UTF-8: a codeset
  // part that names UTF-8, or the C locale, whose ASCII cannot hold them.
  static bool name_says_utf8(std::string_view locale_name);

  // A charset by its codeset name, as nl_langinfo(CODESET) gives it.
  explicit Charset(std::string_view codeset);

  // True when texts go out as they are (UTF-8).
  bool is_utf8() const { return utf8_; }

  // The name the texts are converted to: "UTF-8" or the codeset's name.
  const std::string& name() const { return codeset_; }

  // The charset the locale names, whether or not the texts are converted to
  // it: the terminal shows bytes as this charset (a value a message repeats
  // is escaped for it). "ANSI_X3.4-1968" (ASCII) for the C locale, empty when
  // unknown.
  const std::string& locale_codeset() const { return locale_codeset_; }

  // False when the text is the same in this charset: always under UTF-8, and
  // for pure ASCII such as every report line.
  bool needs_conversion(std::string_view utf8) const;

  // The UTF-8 text in this charset. A letter the charset lacks, or a byte that
  // is not UTF-8, becomes '?'; the rest of the text is kept.
  std::string convert(std::string_view utf8) const;

 private:
  bool utf8_ = true;
  std::string codeset_;
  std::string locale_codeset_;
  // The iconv descriptor from UTF-8, opened once; copies share it. Empty when
  // the texts go out as they are.
  struct Converter;
  std::shared_ptr<const Converter> converter_;
};

}  // namespace velundra
