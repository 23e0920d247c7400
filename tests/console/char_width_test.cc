// The columns a terminal gives a character: facts about single code points,
// written down from the Unicode charts, and the GNU C library's wcwidth() in
// C.UTF-8 over every code point.
#include "console/char_width.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#if defined(__GLIBC__)
#include <clocale>
#include <cwchar>
#endif

namespace velundra {
namespace {

// "U+1F64F", for failure messages.
std::string named(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04lX", static_cast<unsigned long>(c));
  return text;
}

struct Fact {
  char32_t code_point;
  int columns;
  const char* what;
};

// Each range's edges come with a neighbour outside it.
constexpr Fact kFacts[] = {
    {U'0', 1, "digit zero"},
    {U'A', 1, "Latin A"},
    {U'~', 1, "tilde, the last printable ASCII character"},
    {U' ', 1, "space"},
    {0x00A0, 1, "no-break space"},
    {0x00AD, 1, "soft hyphen, a format character shown as a hyphen"},
    {0x00E7, 1, "c with cedilla"},
    {0x011F, 1, "g with breve"},
    {0x0130, 1, "capital I with dot above"},
    {0x0131, 1, "dotless i"},
    {0x015F, 1, "s with cedilla"},
    {0x02FF, 1, "modifier letter low left arrow, before the combining marks"},
    {0x0300, 0, "combining grave accent, the first combining mark"},
    {0x0301, 0, "combining acute accent"},
    {0x036F, 0, "the last of the combining diacritical marks"},
    {0x0370, 1, "Greek heta, after them"},
    {0x0489, 0, "combining Cyrillic millions sign, an enclosing mark"},
    {0x0600, 1, "Arabic number sign, a visible format character"},
    {0x0941, 0, "Devanagari vowel sign u, nonspacing"},
    {0x093F, 1, "Devanagari vowel sign i, spacing"},
    {0x1100, 2, "Hangul choseong kiyeok, the first wide code point"},
    {0x10FF, 1, "Georgian letter labial sign, before it"},
    {0x115F, 2, "Hangul choseong filler"},
    {0x1160, 0, "Hangul jungseong filler, a medial vowel"},
    {0x11FF, 0, "the last Hangul final consonant"},
    {0x1200, 1, "Ethiopic syllable ha, after them"},
    {0x200A, 1, "hair space"},
    {0x200B, 0, "zero width space"},
    {0x200D, 0, "zero width joiner"},
    {0x2010, 1, "hyphen"},
    {0x20AC, 1, "euro sign"},
    {0x20DD, 0, "combining enclosing circle"},
    {0x2319, 1, "turned not sign, before the watch"},
    {0x231A, 2, "watch, an emoji"},
    {0x231B, 2, "hourglass"},
    {0x231C, 1, "top left corner, after it"},
    {0x2500, 1, "box drawings light horizontal"},
    {0x26A1, 2, "high voltage sign"},
    {0x2705, 2, "white heavy check mark"},
    {0x2764, 1, "heavy black heart, text by default"},
    {0x3000, 2, "ideographic space"},
    {0x3042, 2, "hiragana a"},
    {0x30A2, 2, "katakana a"},
    {0x303F, 1, "ideographic half fill space"},
    {0x3248, 2, "circled number ten on black square, amid the CJK symbols"},
    {0x4DBF, 2, "the last of CJK extension A"},
    {0x4DC0, 2, "hexagram for the creative heaven"},
    {0x4E00, 2, "the first CJK unified ideograph"},
    {0x9FFF, 2, "the last of their block"},
    {0xAC00, 2, "Hangul syllable ga, the first"},
    {0xD7A3, 2, "Hangul syllable hih, the last"},
    {0xD7A4, 1, "after the Hangul syllables"},
    {0xD7B0, 0, "Hangul jungseong o-yeo, a medial vowel"},
    {0xE000, 1, "the first private use code point"},
    {0xFE00, 0, "variation selector 1"},
    {0xFE0F, 0, "variation selector 16, emoji presentation"},
    {0xFEFF, 0, "zero width no-break space"},
    {0xFF10, 2, "fullwidth digit zero"},
    {0xFF61, 1, "halfwidth ideographic full stop"},
    {0xFFE6, 2, "fullwidth won sign"},
    {0xFFE8, 1, "halfwidth forms light vertical"},
    {0xFFFD, 1, "replacement character"},
    {0x1F1E6, 1, "regional indicator symbol letter a"},
    {0x1F321, 1, "thermometer, text by default"},
    {0x1F3FB, 2, "emoji modifier Fitzpatrick type 1-2"},
    {0x1F600, 2, "grinning face"},
    {0x1F64F, 2, "person with folded hands"},
    {0x1F650, 1, "north west pointing leaf, an ornamental dingbat"},
    {0x1F680, 2, "rocket"},
    {0x20000, 2, "the first ideograph of CJK extension B"},
    {0x2FFFD, 2, "the last of plane 2, unassigned"},
    {0x3FFFD, 2, "the last of plane 3, unassigned"},
    {0x40000, 1, "plane 4, unassigned"},
    {0xE0001, 0, "language tag"},
    {0xE0100, 0, "variation selector 17"},
    {0xE01EF, 0, "variation selector 256"},
    {0xE01F0, 1, "after them, unassigned"},
    {0x10FFFF, 1, "the last code point"},
};

TEST(ColumnWidth, OfEachCodePointOfTheFacts) {
  for (const Fact& f : kFacts)
    EXPECT_EQ(column_width(f.code_point), f.columns) << named(f.code_point) << ", " << f.what;
}

#if defined(__GLIBC__)
// The code points where the program's width is not wcwidth()'s: none but
// U+0000, a control character (the program never puts one as text), to
// which the C library gives no column where it gives the others -1. Code
// points whose width the C library does not know (-1: the other control
// characters, the line and paragraph separators, noncharacters, unassigned
// code points and those newer than its Unicode version) are not compared.
constexpr char32_t kNotAsTheCLibrary[] = {0x0000};

// The first code points of the Unicode version after the table's (15.1,
// ideographic description characters): a C library that knows them has data
// that differs from the table's for reasons of the version alone.
constexpr char32_t kNewerThanTheTable = 0x2FFC;

// Restores LC_CTYPE to what it was when the test began.
class CtypeLocale {
 public:
  CtypeLocale() : saved_(std::setlocale(LC_CTYPE, nullptr)) {}
  ~CtypeLocale() { std::setlocale(LC_CTYPE, saved_.c_str()); }
  CtypeLocale(const CtypeLocale&) = delete;
  CtypeLocale& operator=(const CtypeLocale&) = delete;

 private:
  std::string saved_;
};

TEST(ColumnWidth, AsTheCLibraryInCUtf8OverEveryCodePoint) {
  const CtypeLocale restore;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale here";
  if (wcwidth(0x4E00) != 2) GTEST_SKIP() << "this C library's C.UTF-8 gives no widths";
  if (wcwidth(kNewerThanTheTable) >= 0)
    GTEST_SKIP() << "this C library knows a newer Unicode than the table ("
                 << named(kNewerThanTheTable) << ")";
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // surrogates, no characters
    const int expected = wcwidth(static_cast<wchar_t>(c));
    if (expected < 0 || std::find(std::begin(kNotAsTheCLibrary), std::end(kNotAsTheCLibrary), c) !=
                            std::end(kNotAsTheCLibrary))
      continue;
    EXPECT_EQ(column_width(c), expected) << named(c);
  }
}
#endif

// The bytes of each length a terminal sends, as the code point they encode.
TEST(Utf8CodePoint, OneToFourBytes) {
  EXPECT_EQ(utf8_code_point("7"), U'7');
  EXPECT_EQ(utf8_code_point("\xc5\x9f"), U'\u015f');              // ş
  EXPECT_EQ(utf8_code_point("\xe3\x82\xa2"), U'\u30a2');          // katakana A
  EXPECT_EQ(utf8_code_point("\xed\x9e\xa3"), U'\ud7a3');          // the last Hangul syllable
  EXPECT_EQ(utf8_code_point("\xf0\x9f\x99\x8f"), U'\U0001F64F');  // the last emoticon
  EXPECT_EQ(utf8_code_point("\xf0\xa0\x80\x80"), U'\U00020000');
  EXPECT_EQ(utf8_code_point(""), 0U);
  EXPECT_EQ(utf8_code_point("\xe3\x82"), 0xE3U) << "cut short: its lead byte";
}

TEST(CharacterWidth, ByteByByteOutsideUtf8) {
  EXPECT_EQ(character_width("\xef\xbc\x92", true), 2);
  EXPECT_EQ(character_width("\xcc\x81", true), 0);
  EXPECT_EQ(character_width("\xfe", false), 1);
  EXPECT_EQ(character_width("\xef\xbc\x92", false), 1);
}

}  // namespace
}  // namespace velundra
