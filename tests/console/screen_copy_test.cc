#include "console/screen_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velundra {
namespace {

std::vector<std::string> rows_of(const ScreenCopy& copy) {
  std::vector<std::string> rows;
  for (int r = 1; r <= copy.rows(); ++r) rows.push_back(copy.text(r));
  return rows;
}

TEST(ScreenCopy, EntryRowsAsTheTerminalShowsThem) {
  ScreenCopy copy(25, 80, true);
  copy.clear();
  copy.put("title\ncredit\n");
  copy.move(1, 4);
  copy.delete_line();
  copy.put("Ulaşılması:");
  copy.put("12\b \b3\n");  // typed, one erased
  copy.move(1, 6);
  copy.put("asked:");
  copy.move(1, 6);
  copy.delete_line();
  copy.put("drawn\n");
  EXPECT_EQ(copy.text(1), "title");
  EXPECT_EQ(copy.text(2), "credit");
  EXPECT_EQ(copy.text(4), "Ulaşılması:13");
  EXPECT_EQ(copy.text(5), "");
  EXPECT_EQ(copy.text(6), "drawn");
  EXPECT_EQ(copy.row(), 7);
  EXPECT_EQ(copy.column(), 1);
}

// A narrower window cuts the rows and a wider one shows them whole again;
// what is written after follows the new width.
TEST(ScreenCopy, ResizeCutsAndGrowsBack) {
  ScreenCopy copy(5, 10, true);
  copy.put("0123456789\nabc");
  copy.resize(5, 4);
  EXPECT_EQ(copy.text(1), "0123");
  EXPECT_EQ(copy.columns(), 4);
  EXPECT_EQ(copy.row(), 2);
  EXPECT_EQ(copy.column(), 4);
  copy.put("defg");  // wraps at 4 now
  EXPECT_EQ(copy.text(2), "abcd");
  EXPECT_EQ(copy.text(3), "efg");
  copy.resize(5, 12);
  EXPECT_EQ(copy.text(1), "0123456789");
  EXPECT_EQ(copy.text(2), "abcd");
  copy.clear();
  copy.resize(5, 10);
  EXPECT_EQ(copy.text(1), "") << "a cleared row keeps nothing beyond the width";
}

// A wide character cut in half by a narrower window is not shown, and an
// erase to the row's end takes what the narrower window hides too.
TEST(ScreenCopy, ResizeWithAWideCharacterAndAnErase) {
  ScreenCopy copy(3, 4, true);
  copy.put("ab\xef\xbc\x92\n0123");  // a fullwidth 2 in columns 3 and 4
  copy.resize(3, 3);
  EXPECT_EQ(copy.text(1), "ab");
  copy.resize(3, 4);
  EXPECT_EQ(copy.text(1), "ab\xef\xbc\x92");
  copy.resize(3, 2);
  copy.move(1, 2);
  copy.put("\x1b[K");
  copy.resize(3, 4);
  EXPECT_EQ(copy.text(2), "");
}

// A shorter window loses the rows above the cursor first, as the terminal
// scrolls them off; the cursor stays on its row's text.
TEST(ScreenCopy, ResizeShorterKeepsTheCursorsRow) {
  ScreenCopy copy(5, 10, true);
  copy.put("r1\nr2\nr3\nr4\nr5");
  copy.resize(3, 10);
  EXPECT_EQ(copy.rows(), 3);
  EXPECT_EQ(copy.text(1), "r3");
  EXPECT_EQ(copy.text(3), "r5");
  EXPECT_EQ(copy.row(), 3);
  copy.resize(6, 10);
  EXPECT_EQ(copy.text(1), "r3");
  EXPECT_EQ(copy.text(4), "");
  EXPECT_EQ(copy.row(), 3);
}

TEST(ScreenCopy, ALineBreakOnTheLastRowScrollsUp) {
  ScreenCopy copy(3, 10, true);
  copy.put("a\nb\nc\nd\n");
  EXPECT_EQ(rows_of(copy), (std::vector<std::string>{"c", "d", ""}));
  EXPECT_EQ(copy.row(), 3);
}

TEST(ScreenCopy, AFullRowContinuesOnTheNextOnlyWhenMoreFollows) {
  ScreenCopy copy(3, 4, true);
  copy.put("abcd\n");
  EXPECT_EQ(copy.row(), 2) << "the line break after a full row moves down once";
  copy.put("efghij");
  EXPECT_EQ(rows_of(copy), (std::vector<std::string>{"abcd", "efgh", "ij"}));
  EXPECT_EQ(copy.column(), 3);
}

TEST(ScreenCopy, DeleteLineMovesTheRowsBelowUp) {
  ScreenCopy copy(4, 10, true);
  copy.put("1\n2\n3\n4");
  copy.move(5, 2);
  copy.delete_line();
  EXPECT_EQ(rows_of(copy), (std::vector<std::string>{"1", "3", "4", ""}));
  EXPECT_EQ(copy.row(), 2);
  EXPECT_EQ(copy.column(), 5);
}

TEST(ScreenCopy, CharactersTakeOneCellInEitherCharset) {
  ScreenCopy utf8(1, 10, true);
  utf8.put("\xc5\x9f\xe2\x82\xac!");
  EXPECT_EQ(utf8.column(), 4);
  EXPECT_EQ(utf8.text(1), "\xc5\x9f\xe2\x82\xac!");

  ScreenCopy latin(1, 10, false);
  latin.put("\xfe\xfd!");
  EXPECT_EQ(latin.column(), 4);
  EXPECT_EQ(latin.text(1), "\xfe\xfd!");
}

TEST(ScreenCopy, AWideCharacterTakesTwoCellsAndWrapsWhole) {
  const std::string two = "\xef\xbc\x92";  // fullwidth, as a terminal shows it
  ScreenCopy copy(3, 5, true);
  copy.put("ab" + two);
  EXPECT_EQ(copy.column(), 5);
  copy.put(two);  // only the last column left: the character goes to the next row
  EXPECT_EQ(rows_of(copy), (std::vector<std::string>{"ab" + two, two, ""}));
  EXPECT_EQ(copy.row(), 2);
  EXPECT_EQ(copy.column(), 3);
  copy.put("\b\bx");  // over the left half: the right half goes too
  EXPECT_EQ(copy.text(2), "x");
  copy.put("\xcc\x81");  // a combining mark takes no cell
  EXPECT_EQ(copy.column(), 2);
}

TEST(ScreenCopy, TheLineEditorsCursorControlsAreFollowed) {
  ScreenCopy copy(3, 6, true);
  copy.put("abcdefgh");
  copy.put("\r\x1b[1A\x1b[4G\x1b[K");  // up a row, column 4, blank to the end
  EXPECT_EQ(rows_of(copy), (std::vector<std::string>{"abc", "gh", ""}));
  EXPECT_EQ(copy.row(), 1);
  EXPECT_EQ(copy.column(), 4);
  copy.put("\x1b[9A\x1b[99G");  // clipped to the screen
  EXPECT_EQ(copy.row(), 1);
  EXPECT_EQ(copy.column(), 6);
  // Other sequences, whole, take no place; nor does a lone ESC.
  copy.put("\x1b[1;31m\x1b[?25l\x1b");
  EXPECT_EQ(copy.column(), 6);
  EXPECT_EQ(copy.text(1), "abc");
}

TEST(ScreenCopy, MovesOffTheScreenAreClipped) {
  ScreenCopy copy(5, 10, true);
  copy.move(99, 99);
  EXPECT_EQ(copy.row(), 5);
  EXPECT_EQ(copy.column(), 10);
  copy.put("x");
  copy.put("y");  // past the last cell of the last row: the screen scrolls
  EXPECT_EQ(copy.text(4), "         x");
  EXPECT_EQ(copy.text(5), "y");
}

TEST(ScreenCopy, DrawClearsThenWritesEachRowAndPutsTheCursorBack) {
  ScreenCopy copy(4, 20, true);
  copy.put("ab\n\ncd");
  EXPECT_EQ(copy.draw(), "\x1b[2J\x1b[H\x1b[1;1Hab\x1b[3;1Hcd\x1b[3;3H");
}

TEST(ScreenCopy, DrawLeavesAPendingWrapPending) {
  ScreenCopy copy(2, 4, true);
  copy.put("abcd");
  EXPECT_EQ(copy.draw(), "\x1b[2J\x1b[H\x1b[1;1Habcd\x1b[1;4Hd");
  ScreenCopy wide(2, 4, true);
  wide.put("ab\xef\xbc\x92");
  EXPECT_EQ(wide.draw(), "\x1b[2J\x1b[H\x1b[1;1Hab\xef\xbc\x92\x1b[1;3H\xef\xbc\x92");
}

}  // namespace
}  // namespace velundra
