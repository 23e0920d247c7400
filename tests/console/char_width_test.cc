// The columns a terminal gives a character: each range of the width table
// from its first code point to its last, and the code points just outside.
#include "console/char_width.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace velundra {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// The characters that take no column: combining marks, invisible controls of
// the text, variation selectors.
constexpr Range kNoColumn[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD},   {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},   {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F},   {0x20D0, 0x20FF}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0000, 0xE0FFF},
};

// East Asian Wide and Fullwidth: Hangul, CJK, kana, fullwidth forms, emoji.
constexpr Range kTwoColumns[] = {
    {0x1100, 0x115F},   {0x2329, 0x232A},   {0x2E80, 0x303E},   {0x3041, 0x33FF},
    {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// "U+1F64F", for failure messages.
std::string named(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04lX", static_cast<unsigned long>(c));
  return text;
}

// The width of a code point that lies in neither table.
int outside(char32_t c) {
  for (const Range& r : kNoColumn)
    if (c >= r.first && c <= r.last) return 0;
  for (const Range& r : kTwoColumns)
    if (c >= r.first && c <= r.last) return 2;
  return 1;
}

void expect_range(const Range& r, int width) {
  EXPECT_EQ(column_width(r.first), width) << named(r.first) << ", the first";
  EXPECT_EQ(column_width(r.last), width) << named(r.last) << ", the last";
  // Neighbours that belong to another range (0x3041 after 0x303E's gap)
  // take that range's width.
  EXPECT_EQ(column_width(r.first - 1), outside(r.first - 1)) << named(r.first - 1) << ", before";
  EXPECT_EQ(column_width(r.last + 1), outside(r.last + 1)) << named(r.last + 1) << ", after";
}

TEST(ColumnWidth, EveryRangeFromItsFirstToItsLastCodePoint) {
  for (const Range& r : kNoColumn) expect_range(r, 0);
  for (const Range& r : kTwoColumns) expect_range(r, 2);
}

TEST(ColumnWidth, TheRestTakeOneColumn) {
  for (const char32_t c : {U'0', U'~', U'\u00e7', U'\u015f', U'\u02ff', U'\u20ac', U'\u2500',
                           U'\uFFFD', U'\U0001F650', U'\U0010FFFF'})
    EXPECT_EQ(column_width(c), 1) << named(c);
}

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
