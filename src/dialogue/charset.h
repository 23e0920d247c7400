// The program's texts are UTF-8; a terminal may use another charset.
#pragma once

#include <string>
#include <string_view>

namespace velundra {

class Charset {
 public:
  // The charset of the terminal as the locale names it.
  static Charset from_locale();
  // A charset by its codeset name, as nl_langinfo(CODESET) gives it.
  explicit Charset(std::string_view codeset);

  // True when texts go out as they are (UTF-8).
  bool is_utf8() const { return utf8_; }

  // The UTF-8 text in this charset.
  std::string convert(std::string_view utf8) const;

 private:
  bool utf8_ = true;
  std::string codeset_;
};

}  // namespace velundra
