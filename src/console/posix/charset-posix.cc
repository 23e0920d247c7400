#include "console/posix/charset-posix.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/utf8.h"

namespace velundra {

struct Charset::Converter {
  iconv_t cd;
  explicit Converter(iconv_t d) : cd(d) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() { iconv_close(cd); }
};

namespace {

// What iconv_open gives on failure, as POSIX spells it.
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
constexpr const char* kAscii = "ANSI_X3.4-1968";

// Every Turkish letter, between ASCII that must come through unchanged: a
// charset that converts all of it can carry the program's texts.
constexpr std::string_view kProbeAscii = "Az09 ?.,:()!+-*=";
constexpr std::string_view kProbeTurkish = "ıİşŞğĞüÜöÖçÇ";

// "ISO-8859-9", "iso8859_9" and "ISO88599" alike become "ISO88599".
std::string name_key(std::string_view name) {
  std::string key;
  for (const char c : name) {
    if (c >= 'a' && c <= 'z') {
      key += static_cast<char>(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      key += c;
    }
  }
  return key;
}

bool is_utf8_name(std::string_view name) { return name_key(name) == "UTF8"; }

// The names to try with iconv_open: the codeset as the locale names it first,
// then the spellings other iconv implementations use for the Turkish charsets.
std::vector<std::string> iconv_names(std::string_view codeset) {
  std::vector<std::string> names{std::string(codeset)};
  const std::string key = name_key(codeset);
  auto add = [&names](std::initializer_list<const char*> more) {
    for (const char* n : more) names.emplace_back(n);
  };
  if (key == "ISO88599" || key == "LATIN5" || key == "L5" || key == "ISO8859919") {
    add({"ISO-8859-9", "ISO8859-9", "LATIN5"});
  } else if (key == "IBM857" || key == "CP857" || key == "857" || key == "CSIBM857") {
    add({"IBM857", "CP857"});
  } else if (key == "CP1254" || key == "WINDOWS1254" || key == "MSTURK") {
    add({"CP1254", "WINDOWS-1254"});
  }
  return names;
}

// The length of the UTF-8 sequence at the start of `in` as far as it is well
// formed, at least 1: what to skip when iconv stops on it.
std::size_t sequence_length(const char* in, std::size_t left) {
  const auto lead = static_cast<unsigned char>(in[0]);
  const std::size_t want = utf8_length(lead);
  std::size_t n = 1;
  while (n < want && n < left && utf8_continues(static_cast<unsigned char>(in[n]))) ++n;
  return n;
}

// Converts `utf8` through `cd`, appending to `out`. A character that cannot be
// converted becomes '?' or, when `strict`, ends the conversion with false.
bool convert_through(iconv_t cd, std::string_view utf8, bool strict, std::string& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state
  std::string input(utf8);                        // iconv wants a writable pointer
  char* in = input.data();
  std::size_t left = input.size();
  char buf[256];
  while (left > 0) {
    char* o = buf;
    std::size_t room = sizeof buf;
    const std::size_t r = iconv(cd, &in, &left, &o, &room);
    out.append(buf, static_cast<std::size_t>(o - buf));
    if (r != kFailed) break;
    if (errno == E2BIG && o != buf) continue;  // the buffer is full: go on with the rest
    if (strict) return false;
    const std::size_t skip = sequence_length(in, left);
    in += skip;
    left -= skip;
    out += '?';
  }
  char* o = buf;
  std::size_t room = sizeof buf;
  iconv(cd, nullptr, nullptr, &o, &room);  // a stateful charset returns to its initial state
  out.append(buf, static_cast<std::size_t>(o - buf));
  return true;
}

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The charset carries the texts: every Turkish letter converts, and ASCII comes
// through as it is (report lines bypass the conversion).
bool holds_the_texts(iconv_t cd) {
  std::string probe(kProbeAscii);
  probe += kProbeTurkish;
  std::string out;
  return convert_through(cd, probe, true, out) && out.size() > kProbeAscii.size() &&
         std::string_view(out).substr(0, kProbeAscii.size()) == kProbeAscii;
}

// The locale's name as setlocale(LC_CTYPE, "") would take it.
std::string_view ctype_locale_name() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

// Deciding these without loading the locale spares reading and sorting the
// system's locale aliases at every start.
bool Charset::name_says_utf8(std::string_view name) {
  if (name.empty() || name == "C" || name == "POSIX") return true;
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = name.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  return is_utf8_name(codeset);
}

Charset Charset::from_locale() {
  const std::string_view locale = ctype_locale_name();
  if (name_says_utf8(locale)) {
    Charset charset("UTF-8");
    // The C locale's charset, as glibc, the BSDs and macOS name it.
    if (locale.empty() || locale == "C" || locale == "POSIX") charset.locale_codeset_ = kAscii;
    return charset;
  }
  // Only the codeset is wanted here: the locale is loaded once, and the
  // program's own LC_CTYPE put back. (newlocale would leave it alone, but
  // glibc's loses memory when LOCPATH is set.)
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  std::string codeset;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* name = nl_langinfo(CODESET);
    if (name != nullptr) codeset = name;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return Charset(codeset);
}

Charset::Charset(std::string_view codeset) : codeset_("UTF-8"), locale_codeset_(codeset) {
  if (codeset.empty() || is_utf8_name(codeset)) return;
  for (const std::string& name : iconv_names(codeset)) {
    const iconv_t cd = iconv_open(name.c_str(), "UTF-8");
    if (cd == kNoDescriptor) continue;
    auto converter = std::make_shared<const Converter>(cd);
    // A charset without the Turkish letters (ASCII of the C locale, Latin-1 and
    // the like) gets UTF-8 instead: the terminal most likely reads it.
    if (!holds_the_texts(cd)) return;
    utf8_ = false;
    codeset_ = name;
    converter_ = std::move(converter);
    return;
  }
}

bool Charset::needs_conversion(std::string_view utf8) const { return !utf8_ && !is_ascii(utf8); }

std::string Charset::convert(std::string_view utf8) const {
  if (!needs_conversion(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  convert_through(converter_->cd, utf8, false, out);
  return out;
}

}  // namespace velundra
