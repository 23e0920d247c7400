#include <gtest/gtest.h>
#include <iconv.h>
#include <stdlib.h>  // mkdtemp, setenv, unsetenv

#include <bit>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/posix/charset-posix.h"
#include "support/program_texts.h"

namespace velundra {
namespace {

// Two banner rows, as the program writes them.
constexpr std::string_view kRow1 = texts::kBannerTitle;
constexpr std::string_view kRow3 = texts::kBannerFiveSteps;

// The same rows in ISO-8859-9 (CP1254 has the same bytes for these letters)...
constexpr std::string_view kRow1Latin5 = "Velundra program\xFDn\xFDn i\xFElem b\xF6l\xFCm\xFC";
constexpr std::string_view kRow3Latin5 =
    "Yaln\xFDz   5  a \xFE a m a d a   ula\xFE\xFDlabilecekse say\xFDya ula\xFE\xFDyor.";
// ...and in code page 857.
constexpr std::string_view kRow1Cp857 = "Velundra program\x8Dn\x8Dn i\x9Flem b\x94l\x81m\x81";
constexpr std::string_view kRow3Cp857 =
    "Yaln\x8Dz   5  a \x9F a m a d a   ula\x9F\x8Dlabilecekse say\x8Dya ula\x9F\x8Dyor.";

// Whether this system's iconv converts to the single-byte charsets at all:
// the target tree qemu-user runs a cross-built program in has the C library
// without its conversion modules, so there every charset stays UTF-8.
bool system_lacks_converters() {
  for (const char* codeset : {"ISO-8859-9", "IBM857", "CP1254"}) {
    const iconv_t cd = iconv_open(codeset, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return true;
    iconv_close(cd);
  }
  return false;
}

constexpr const char* kNoConverters = "this system's iconv has no single-byte Turkish charsets";

std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (const int v : values) s += static_cast<char>(v);
  return s;
}

TEST(Charset, TurkishLettersMapToTheirBytes) {
  if (system_lacks_converters()) GTEST_SKIP() << kNoConverters;
  struct Case {
    const char* letter;
    int latin5, cp857, cp1254;
  };
  const Case cases[] = {
      {"ı", 0xFD, 0x8D, 0xFD}, {"İ", 0xDD, 0x98, 0xDD}, {"ş", 0xFE, 0x9F, 0xFE},
      {"Ş", 0xDE, 0x9E, 0xDE}, {"ğ", 0xF0, 0xA7, 0xF0}, {"Ğ", 0xD0, 0xA6, 0xD0},
      {"ü", 0xFC, 0x81, 0xFC}, {"Ü", 0xDC, 0x9A, 0xDC}, {"ö", 0xF6, 0x94, 0xF6},
      {"Ö", 0xD6, 0x99, 0xD6}, {"ç", 0xE7, 0x87, 0xE7}, {"Ç", 0xC7, 0x80, 0xC7},
  };
  const Charset latin5("ISO-8859-9"), cp857("IBM857"), cp1254("CP1254");
  ASSERT_FALSE(latin5.is_utf8());
  ASSERT_FALSE(cp857.is_utf8());
  ASSERT_FALSE(cp1254.is_utf8());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    EXPECT_EQ(latin5.convert(c.letter), bytes({c.latin5}));
    EXPECT_EQ(cp857.convert(c.letter), bytes({c.cp857}));
    EXPECT_EQ(cp1254.convert(c.letter), bytes({c.cp1254}));
  }
}

TEST(Charset, BannerRowsKeepEveryBlank) {
  if (system_lacks_converters()) GTEST_SKIP() << kNoConverters;
  const Charset latin5("ISO-8859-9"), cp857("IBM857"), cp1254("CP1254"), utf8("UTF-8");
  EXPECT_EQ(latin5.convert(kRow1), kRow1Latin5);
  EXPECT_EQ(latin5.convert(kRow3), kRow3Latin5);
  EXPECT_EQ(cp1254.convert(kRow3), kRow3Latin5);
  EXPECT_EQ(cp857.convert(kRow1), kRow1Cp857);
  EXPECT_EQ(cp857.convert(kRow3), kRow3Cp857);
  EXPECT_TRUE(utf8.is_utf8());
  EXPECT_EQ(utf8.convert(kRow3), kRow3);
}

// The codeset names of glibc, of the BSDs and macOS, and of charsets that cannot
// carry the texts (these get UTF-8).
TEST(Charset, CodesetNames) {
  if (system_lacks_converters()) GTEST_SKIP() << kNoConverters;
  struct Case {
    const char* codeset;
    std::optional<int> s_cedilla;  // the byte for "ş"; none when the texts stay UTF-8
  };
  const Case cases[] = {
      {"ISO-8859-9", 0xFE},
      {"ISO8859-9", 0xFE},
      {"iso88599", 0xFE},
      {"LATIN5", 0xFE},
      {"IBM857", 0x9F},
      {"CP857", 0x9F},
      {"CP1254", 0xFE},
      {"WINDOWS-1254", 0xFE},
      {"UTF-8", std::nullopt},
      {"utf8", std::nullopt},
      {"ANSI_X3.4-1968", std::nullopt},
      {"US-ASCII", std::nullopt},
      {"ISO-8859-1", std::nullopt},
      {"KOI8-R", std::nullopt},
      {"no-such-charset", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codeset);
    const Charset charset(c.codeset);
    EXPECT_EQ(charset.is_utf8(), !c.s_cedilla.has_value());
    if (c.s_cedilla) {
      EXPECT_EQ(charset.convert("aşa"), bytes({'a', *c.s_cedilla, 'a'}));
    } else {
      EXPECT_EQ(charset.name(), "UTF-8");
      EXPECT_EQ(charset.convert("aşa"), "aşa");
    }
  }
}

// Missing letters and broken input: '?' in their place, the rest kept.
TEST(Charset, WhatCannotBeConvertedBecomesAQuestionMark) {
  if (system_lacks_converters()) GTEST_SKIP() << kNoConverters;
  const Charset latin5("ISO-8859-9"), cp857("IBM857"), cp1254("CP1254");
  struct Case {
    const Charset& charset;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {latin5, "x€y", "x?y"},                    // no euro sign in Latin-5
      {cp857, "x€y", "x?y"},                     // nor in code page 857
      {cp1254, "x€y", bytes({'x', 0x80, 'y'})},  // but in CP1254
      {latin5, "ş\xFFş", "\xFE?\xFE"},           // a byte that is never UTF-8
      {latin5, "a\xC5", "a?"},                   // the text ends inside "ş"
      {latin5, bytes({0xC5, 'b'}), "?b"},        // a cut sequence swallows nothing after it
      {latin5, "\xE2\x82ş", "?\xFE"},            // so does a cut three-byte one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(c.charset.convert(c.in), c.out);
  }
}

TEST(Charset, LongTextsConvertWhole) {
  if (system_lacks_converters()) GTEST_SKIP() << kNoConverters;
  const Charset latin5("ISO-8859-9");
  std::string in, out;
  for (int i = 0; i < 700; ++i) {
    in += "şa€";  // two, one and three bytes in; one byte out each
    out += bytes({0xFE, 'a', '?'});
  }
  EXPECT_EQ(latin5.convert(in), out);
}

TEST(Charset, AsciiPassesThrough) {
  const Charset cp857("IBM857");
  const std::string_view line = "komb.:988, (+)islem: 75+7=82 82*2=164 164+9=173 \n";
  EXPECT_EQ(cp857.convert(line), line);
  EXPECT_EQ(cp857.convert(""), "");
}

TEST(Charset, ACopyOutlivesTheOriginal) {
  if (system_lacks_converters()) GTEST_SKIP() << kNoConverters;
  std::optional<Charset> kept;
  {
    const Charset original("IBM857");
    kept.emplace(original);
    const Charset again = original;
    EXPECT_EQ(again.convert(kRow1), kRow1Cp857);
  }
  EXPECT_EQ(kept->convert(kRow1), kRow1Cp857);
  EXPECT_EQ(kept->name(), "IBM857");
}

// Sets LC_ALL (and LOCPATH) for one test and puts them back afterwards.
class LocaleEnvironment {
 public:
  LocaleEnvironment() {
    for (const char* name : {"LC_ALL", "LOCPATH"}) {
      const char* v = std::getenv(name);
      saved_.push_back({name, v != nullptr ? std::optional<std::string>(v) : std::nullopt});
    }
  }
  ~LocaleEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

  // A Turkish locale in the given charset, compiled into a directory of our
  // own, so that the test needs no root and leaves the system as it was.
  // Gives what went wrong, or "" when the locale is in use. The locale's
  // files are in this program's byte order: under qemu-user the localedef
  // that runs is the host's, whose own order a big-endian C library cannot
  // read.
  std::string make_turkish(const std::string& charmap) {
    std::string templ =
        (std::filesystem::temp_directory_path() / "velundra-locale-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) return "Cannot make a temporary directory";
    dir_ = templ;
    const std::string name = "tr_TR." + charmap;
    const std::string command =
        std::string("localedef ") +
        (std::endian::native == std::endian::big ? "--big-endian" : "--little-endian") +
        " -i tr_TR -f " + charmap + " '" + dir_ + "/" + name + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      return "localedef could not make " + name +
             " (it needs the locale sources of Debian's locales package)";
    }
    setenv("LOCPATH", dir_.c_str(), 1);
    setenv("LC_ALL", name.c_str(), 1);
    return "";
  }

  void use(const char* locale) {
    unsetenv("LOCPATH");
    setenv("LC_ALL", locale, 1);
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  std::string dir_;
};

bool have_localedef() { return std::system("command -v localedef >/dev/null 2>&1") == 0; }

// The banner's bytes as a terminal in a Turkish single-byte locale receives them.
TEST(CharsetFromLocale, TurkishSingleByteLocales) {
  if (!have_localedef()) GTEST_SKIP() << "no localedef on this system";
  if (system_lacks_converters()) GTEST_SKIP() << kNoConverters;
  struct Case {
    const char* charmap;
    std::string_view row1, row3;
  };
  const Case cases[] = {
      {"ISO-8859-9", kRow1Latin5, kRow3Latin5},
      {"IBM857", kRow1Cp857, kRow3Cp857},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charmap);
    LocaleEnvironment env;
    const std::string error = env.make_turkish(c.charmap);
    ASSERT_EQ(error, "");
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    const Charset charset = Charset::from_locale();
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);  // the program's own stays
    ASSERT_FALSE(charset.is_utf8());
    EXPECT_EQ(charset.convert(kRow1), c.row1);
    EXPECT_EQ(charset.convert(kRow3), c.row3);
  }
}

// What the locale's name alone decides, without loading the locale (which
// would read and sort the system's locale aliases at every start).
TEST(CharsetFromLocale, NamesThatSayUtf8) {
  const struct {
    const char* name;
    bool utf8;
  } cases[] = {
      {"", true},
      {"C", true},
      {"POSIX", true},
      {"C.UTF-8", true},
      {"tr_TR.utf8", true},
      {"en_US.UTF-8@euro", true},
      {"tr_TR", false},
      {"tr_TR.ISO-8859-9", false},
      {"C.ISO-8859-9", false},
      {"tr_TR@utf8", false},
      {"UTF-8", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Charset::name_says_utf8(c.name), c.utf8) << c.name;
}

// UTF-8 terminals, and the C locale (whose ASCII cannot hold the letters), get
// the texts as they are; so does a locale that is not installed.
TEST(CharsetFromLocale, OtherLocalesGetUtf8) {
  for (const char* locale : {"C.UTF-8", "C", "POSIX", "xx_NOWHERE.ISO-8859-9"}) {
    SCOPED_TRACE(locale);
    LocaleEnvironment env;
    env.use(locale);
    const Charset charset = Charset::from_locale();
    EXPECT_TRUE(charset.is_utf8());
    EXPECT_EQ(charset.convert(kRow1), kRow1);
    EXPECT_EQ(charset.convert(kRow3), kRow3);
  }
}

}  // namespace
}  // namespace velundra
