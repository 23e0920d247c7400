#include "support/terminal_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velundra {
namespace {

std::vector<std::string> rows_of(const TerminalGrid& copy) {
  std::vector<std::string> rows;
  for (int r = 1; r <= copy.rows(); ++r) rows.push_back(copy.text(r));
  return rows;
}

TEST(TerminalGrid, EntryRowsAsTheTerminalShowsThem) {
  TerminalGrid copy(25, 80, true);
  copy.clear();
  copy.put("title\ncredit\n");
  copy.move(1, 4);
  copy.delete_lines(1);
  copy.put("Ulaşılması:");
  copy.put("12\b \b3\n");  // typed, one erased
  copy.move(1, 6);
  copy.put("asked:");
  copy.move(1, 6);
  copy.delete_lines(1);
  copy.put("drawn\n");
  EXPECT_EQ(copy.text(1), "title");
  EXPECT_EQ(copy.text(2), "credit");
  EXPECT_EQ(copy.text(4), "Ulaşılması:13");
  EXPECT_EQ(copy.text(5), "");
  EXPECT_EQ(copy.text(6), "drawn");
  EXPECT_EQ(copy.row(), 7);
  EXPECT_EQ(copy.column(), 1);
}

TEST(TerminalGrid, ALineBreakOnTheLastRowScrollsUp) {
  TerminalGrid copy(3, 10, true);
  copy.put("a\nb\nc\nd\n");
  EXPECT_EQ(rows_of(copy), (std::vector<std::string>{"c", "d", ""}));
  EXPECT_EQ(copy.row(), 3);
}

TEST(TerminalGrid, AFullRowContinuesOnTheNextOnlyWhenMoreFollows) {
  TerminalGrid copy(3, 4, true);
  copy.put("abcd\n");
  EXPECT_EQ(copy.row(), 2) << "the line break after a full row moves down once";
  copy.put("efghij");
  EXPECT_EQ(rows_of(copy), (std::vector<std::string>{"abcd", "efgh", "ij"}));
  EXPECT_EQ(copy.column(), 3);
}

TEST(TerminalGrid, DeleteLineMovesTheRowsBelowUp) {
  TerminalGrid copy(4, 10, true);
  copy.put("1\n2\n3\n4");
  copy.move(5, 2);
  copy.delete_lines(1);
  EXPECT_EQ(rows_of(copy), (std::vector<std::string>{"1", "3", "4", ""}));
  EXPECT_EQ(copy.row(), 2);
  EXPECT_EQ(copy.column(), 5);
}

TEST(TerminalGrid, CharactersTakeOneCellInEitherCharset) {
  TerminalGrid utf8(1, 10, true);
  utf8.put("\xc5\x9f\xe2\x82\xac!");
  EXPECT_EQ(utf8.column(), 4);
  EXPECT_EQ(utf8.text(1), "\xc5\x9f\xe2\x82\xac!");

  TerminalGrid latin(1, 10, false);
  latin.put("\xfe\xfd!");
  EXPECT_EQ(latin.column(), 4);
  EXPECT_EQ(latin.text(1), "\xfe\xfd!");
}

TEST(TerminalGrid, AWideCharacterTakesTwoCellsAndWrapsWhole) {
  const std::string two = "\xef\xbc\x92";  // fullwidth, as a terminal shows it
  TerminalGrid copy(3, 5, true);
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

TEST(TerminalGrid, TheLineEditorsCursorControlsAreFollowed) {
  TerminalGrid copy(3, 6, true);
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

TEST(TerminalGrid, CursorPositionsDeletedRowsAndClearFromTheirSequences) {
  TerminalGrid grid(4, 10, true);
  grid.put("1\n2\n3\n4\x1b[2;5H");
  EXPECT_EQ(grid.row(), 2);
  EXPECT_EQ(grid.column(), 5);
  grid.put("\x1b[M\x1b[2M");  // the rows below move up, blank rows come in below
  EXPECT_EQ(rows_of(grid), (std::vector<std::string>{"1", "", "", ""}));
  EXPECT_EQ(grid.column(), 5);
  grid.put("\x1b[Hx\x1b[2J");
  EXPECT_EQ(rows_of(grid), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(grid.column(), 2) << "ED 2 leaves the cursor";
}

TEST(TerminalGrid, LineFeedsOnTheLastRowCountTheRowsScrolledAway) {
  TerminalGrid grid(2, 3, true);
  grid.put("abcdefg\n");
  EXPECT_EQ(grid.scrolled(), 2);
  EXPECT_EQ(rows_of(grid), (std::vector<std::string>{"g", ""}));
}

TEST(TerminalGrid, MovesOffTheScreenAreClipped) {
  TerminalGrid copy(5, 10, true);
  copy.move(99, 99);
  EXPECT_EQ(copy.row(), 5);
  EXPECT_EQ(copy.column(), 10);
  copy.put("x");
  copy.put("y");  // past the last cell of the last row: the screen scrolls
  EXPECT_EQ(copy.text(4), "         x");
  EXPECT_EQ(copy.text(5), "y");
}

}  // namespace
}  // namespace velundra
