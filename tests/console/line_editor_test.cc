/*
 * Drives the console line editor with typed keys and checks what comes out in three ways. A table
 * pairs each key sequence with the lines it must give and the exact echo bytes. A second test
 * feeds keys one at a time, plays the echo onto a simulated terminal and compares that screen with
 * one on which the prompt and current line are drawn in one go. The last puts a number reader on
 * top of edited lines and counts how many lines its reads use up.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/number_reader.h"
#include "console/typed_line.h"
#include "shared/pc_keys.h"
#include "support/param_name.h"
#include "support/terminal_grid.h"

namespace velundra {
namespace {

using testing::kRub;
using testing::LineCase;
using testing::lines_of;
using testing::plain_keys;
using testing::TypedKeys;

// The Windows console's editing keys: Ctrl-Z ends the input only with the
// Enter after it.
constexpr EditKeys kWindowsKeys{.erase = kKeyBackspace,
                                .kill = kKeyEsc,
                                .werase = 0x17,
                                .eof = kKeyCtrlZ,
                                .eof_needs_enter = true};

// Lines typed as plain keys, as every keyboard hands them over.
const LineCase kCases[] = {
    {"plain line", "523\r", {"523\n", "<end>"}, "523\n"},
    {"line feed ends a line too", "7\n8\r", {"7\n", "8\n", "<end>"}, "7\n8\n"},
    {"DEL erases",
     "44\x7f"
     "3\r",
     {"43\n", "<end>"},
     "44" + kRub + "3\n"},
    {"Backspace erases", "44\b3\r", {"43\n", "<end>"}, "44" + kRub + "3\n"},
    {"erase on an empty line does nothing",
     "\x7f\x7f"
     "5\r",
     {"5\n", "<end>"},
     "5\n"},
    {"the terminal's own erase",
     "45#3\r",
     {"43\n", "<end>"},
     "45" + kRub + "3\n",
     60,
     true,
     EditKeys{'#', 0x15, 0x17, 0x04}},
    {"kill erases the line",
     "123\x15"
     "5\r",
     {"5\n", "<end>"},
     "123" + kRub + kRub + kRub + "5\n"},
    {"kill switched off",
     "12\x15"
     "3\r",
     {"123\n", "<end>"},
     "123\n",
     60,
     true,
     EditKeys{0x7F, -1, 0x17, 0x04}},
    {"word erase takes the last word",
     "12 34\x17\r",
     {"12 \n", "<end>"},
     "12 34" + kRub + kRub + "\n"},
    {"word erase takes blanks then the word",
     "12 34  \x17\r",
     {"12 \n", "<end>"},
     "12 34  " + kRub + kRub + kRub + kRub + "\n"},
    {"a tab is a blank", "1\t2\r", {"1 2\n", "<end>"}, "1 2\n"},
    {"other control characters are ignored",
     "\x01\x02\x07"
     "7\x1c\r",
     {"7\n", "<end>"},
     "7\n"},
    {"UTF-8 echoed as typed, erased whole",
     "\xc5\x9f\x7f"
     "8\r",
     {"8\n", "<end>"},
     "\xc5\x9f" + kRub + "8\n"},
    {"a character beyond Latin-1 is one",
     "\xe2\x82\xac"
     "1\r",
     {"\xe2\x82\xac"
      "1\n",
      "<end>"},
     "\xe2\x82\xac"
     "1\n"},
    {"the locale's charset byte by byte",
     "\xfe\x85"
     "2\x7f"
     "3\r",
     {"\xfe"
      "3\n",
      "<end>"},
     "\xfe"
     "2" +
         kRub + "3\n",
     60,
     false},
    // Without cursor controls a line never reaches its row's last column:
    // what would, moves whole to the next row, blanked where it stood.
    {"a line that reaches the row's last column goes on the next row",
     "12345\r",
     {"12345\n", "<end>"},
     "123\b\b\b   \n12345\n",
     77},
    {"erase works on the next row",
     "12345\x7f"
     "6\x7f\x7f"
     "9\r",
     {"1239\n", "<end>"},
     "123\b\b\b   \n12345" + kRub + "6" + kRub + kRub + "9\n",
     77},
    {"erased whole on the next row, it starts there again",
     "12345\x7f\x7f\x7f\x7f\x7f"
     "9\r",
     {"9\n", "<end>"},
     "123\b\b\b   \n12345" + kRub + kRub + kRub + kRub + kRub + "9\n",
     77},
    {"a prompt that fills its row: the line starts on the next",
     "52\r",
     {"52\n", "<end>"},
     "\n52\n",
     41,
     true,
     {},
     40},
    {"a line as wide as a row of its own is refused there",
     "1234\r",
     {"123\n", "<end>"},
     "\n123\n",
     4,
     true,
     {},
     4},
    {"an empty line answers nothing and the cursor stays",
     "\r\r"
     "5\r",
     {"5\n", "<end>"},
     "5\n"},
    {"a line of blanks answers nothing", "  \r5\r", {"  5\n", "<end>"}, "  5\n"},
    {"a combining mark is no text of its own", "5\xcc\x81\r", {"5\n", "<end>"}, "5\n"},
    {"a wide character takes two columns",
     "\xef\xbc\x92\x7f"
     "5\r",
     {"5\n", "<end>"},
     "\xef\xbc\x92\b\b  \b\b5\n"},
    {"a wide character that would reach the last column goes on the next row",
     "1\xef\xbc\x92"
     "2\r",
     {"1\xef\xbc\x92"
      "2\n",
      "<end>"},
     "1\b \n1\xef\xbc\x92"
     "2\n",
     78},
    {.name = "with cursor controls a line wraps past the row's end",
     .typed = "12345\r",
     .lines = {"12345\n", "<end>"},
     .shown = "12345\n",
     .column = 77,
     .columns = 78,
     .controls = true},
    {.name = "erase in the last column",
     .typed = "12\x7f"
              "3\r",
     .lines = {"13\n", "<end>"},
     .shown = "12\x1b[10G\x1b[K3\n",
     .column = 9,
     .columns = 10,
     .controls = true},
    {.name = "erase goes back across the wrap",
     .typed = "123\x7f\x7f\x7f"
              "5\r",
     .lines = {"5\n", "<end>"},
     .shown = "123\b \b\x1b[1A\x1b[10G\x1b[K\b \b5\n",
     .column = 9,
     .columns = 10,
     .controls = true},
    {.name = "a wide character that does not fit wraps whole, and back",
     .typed = "\xef\xbc\x92\x7f"
              "5\r",
     .lines = {"5\n", "<end>"},
     .shown = "\xef\xbc\x92\b\b  \b\b\x1b[1A\x1b[10G5\n",
     .column = 10,
     .columns = 10,
     .controls = true},
    {.name = "a line that starts with a wrap pending",
     .typed = "12\x7f\x7f"
              "3\r",
     .lines = {"3\n", "<end>"},
     .shown = "12\b \b\b \b3\n",
     .column = 11,
     .columns = 10,
     .controls = true},
    {"end of input on a line of blanks", " \x04", {"<end>"}, " "},
    {"end of input on an empty line",
     "\x04"
     "5\r",
     {"<end>"},
     ""},
    {"end of input within a line is ignored", "5\x04\r\x04", {"5\n", "<end>"}, "5\n"},
    {"input ending within a line", "52", {"<end>"}, "52"},
    {.name = "Ctrl-Z and Enter end the input",
     .typed = "\x1a\r",
     .lines = {"<end>"},
     .shown = "",
     .keys = kWindowsKeys},
    {.name = "Ctrl-Z twice and Enter end the input",
     .typed = "\x1a\x1a\r",
     .lines = {"<end>"},
     .shown = "",
     .keys = kWindowsKeys},
    {.name = "Ctrl-Z before a digit is dropped, the digit taken",
     .typed = "\x1a"
              "5\r\r",
     .lines = {"5\n", "<end>"},
     .shown = "5\n",
     .keys = kWindowsKeys},
    {.name = "Ctrl-Z waits for the key after it",
     .typed = "5\b\x1a"
              "3\r",
     .lines = {"3\n", "<end>"},
     .shown = "5" + kRub + "3\n",
     .keys = kWindowsKeys},
    {.name = "Ctrl-Z and Enter within a line are ignored",
     .typed = "5\x1a\r\r",
     .lines = {"5\n", "<end>"},
     .shown = "5\n",
     .keys = kWindowsKeys}};

class LineEditorTest : public ::testing::TestWithParam<LineCase> {};

// The case's utf8 flag goes to plain_keys, so the same bytes can be typed as UTF-8 text or as
// single-byte characters. Two cases traced: "44", DEL, "3", Enter must give the line "43" and then
// "<end>" once the keys run out. "1234" starting in column 4 of 4 first echoes a newline, then
// takes 1, 2 and 3 in columns 1 to 3; the 4 would reach the last column of a row the line already
// has to itself, so it is dropped and the line is "123".
TEST_P(LineEditorTest, LinesAndEcho) {
  testing::expect_lines_and_echo(GetParam(), plain_keys(GetParam().typed, GetParam().utf8));
}

// A row added to kCases becomes a test without further code. GoogleTest needs the generated names
// to be unique within the suite, so a new row needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Table, LineEditorTest, ::testing::ValuesIn(kCases), testing::ParamName());

// Where the next character goes on a terminal's grid: a pending wrap
// puts it at the start of the next row.
std::pair<int, int> next_place(const TerminalGrid& copy) {
  // Two screens can hold the same place in different states. With 10 columns and a line starting
  // at column 8, "123" fills the row and leaves a wrap pending; typing "4" and erasing it leaves
  // the cursor really standing at column 1 of the next row. Both must count as the same place, or
  // a correct erase would fail the comparison.
  if (copy.wrap_pending()) return {copy.row() + 1, 1};
  return {copy.row(), copy.column()};
}

// Holds input only: the expected screen is worked out from the editor's own line after each key.
// Whether that line is the right one is left to the table above.
struct EchoCase {
  std::string typed;
  int column;  // where the line starts; one past the last: the prompt filled its row
  // The starting column may equal this width, as in 77 of 77, where the first character lands in
  // the last column and the second on the next row.
  int columns;
};

// After every key the echo, drawn on a terminal's grid, shows the prompt
// and the line as it stands drawn afresh, with the cursor where the next
// character goes: on any width, across the row's end, wide characters
// included, the user sees what the number reader will get.
TEST(LineEditorEcho, AfterEveryKeyTheScreenShowsTheLineAsItStands) {
  // Three bytes, two columns, and one erase takes it away whole, so bytes, columns and keys all
  // count differently.
  const std::string wide = "\xef\xbc\x92";  // a fullwidth digit two
  // Kept as a separate string because a hex escape swallows the hex digits after it: "\x7f" with a
  // 9 written straight behind it would be read as one longer number.
  const std::string erase(1, '\x7f');
  // No case holds Enter or an end-of-input key, since each key must leave the line open. The
  // second starts at column 8 of 10: "12" takes 8 and 9, the wide character does not fit in column
  // 10 and goes to the next row, and five erases go back over that gap to leave "1" before the 9.
  // In the last, 21 of the 60 blanks fit on the first row and 39 go on the second. The longest
  // line spans four rows, well within the grid's eight.
  const EchoCase cases[] = {
      {"1234567890123" + erase + erase + erase + erase + "45", 8, 10},
      {"12" + wide + wide + "3" + wide + erase + erase + erase + erase + erase + "9", 8, 10},
      {wide + wide + wide + erase + erase + "1" + wide + erase + erase + erase, 9, 10},
      {"123 456 789 12\x17\x17" + wide + "\x15" + "5", 3, 5},
      {"100" + erase + erase + "00", 77, 78},
      {"75" + erase + "5", 77, 77},
      {std::string(20 * 3, ' ') + erase, 60, 80},
  };
  for (const EchoCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "typed " << c.typed << " at column " << c.column << " of " << c.columns);
    // One character fewer than the starting column, so that the line's first character lands on
    // it.
    const std::string prompt(static_cast<std::size_t>(c.column - 1), 'p');
    TerminalGrid screen(8, c.columns, true);
    screen.put(prompt);
    LineEditor editor(EditKeys{}, true, true);
    // A full row is passed as one past the last column, 11 for a width of 10, so the editor can
    // tell a pending wrap from a cursor that merely stands in the last column.
    editor.begin(screen.wrap_pending() ? c.columns + 1 : screen.column(), c.columns);
    TypedKeys keys(plain_keys(c.typed, true), c.column, c.columns);
    // The key that marks the end of the typed input stops the loop and is not fed to the editor.
    for (KeyPress key = keys.next_key(); !key.ended; key = keys.next_key()) {
      // A new string for each key, so only that key's echo is added to the screen, which keeps its
      // state from one key to the next.
      std::string echo;
      testing::SpelledEcho spelled(echo);
      ASSERT_EQ(editor.feed(key, spelled), LineEditor::Outcome::kEditing);
      screen.put(echo);
      // Drawn without any erasing, so whatever an erase leaves behind on the other screen shows up
      // as a difference.
      TerminalGrid fresh(8, c.columns, true);
      fresh.put(prompt);
      fresh.put(editor.line());
      // Compares all eight rows, numbered from 1, including those the line has moved off. A
      // mismatch ends the test at once, as later keys would only build on a wrong screen.
      for (int r = 1; r <= 8; ++r) ASSERT_EQ(screen.text(r), fresh.text(r)) << "row " << r;
      // Needed besides the text: erasing a blank may change nothing that can be seen, and only the
      // cursor's place then tells whether it worked.
      ASSERT_EQ(next_place(screen), next_place(fresh)) << "line " << editor.line();
    }
  }
}

// The number reader over typed lines: a line is edited only when a read
// needs it, so numbers later on the same line are taken without a new line.
TEST(EditedLineSource, ReadsAskForALineOnlyWhenTheyNeedOne) {
  // Two numbers on the first line and one on the second, after which the keys run out.
  TypedKeys terminal(plain_keys("523 3\r7\r", true), 60);
  EditedLineSource source(terminal, EditKeys{}, true);
  NumberReader reader(source);
  std::int32_t v = 0;
  ASSERT_EQ(reader.read(v), ReadResult::kNumber);
  EXPECT_EQ(v, 523);
  EXPECT_EQ(source.lines(), 1U);
  ASSERT_EQ(reader.read(v), ReadResult::kNumber);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(source.lines(), 1U) << "3 came with the first line";
  ASSERT_EQ(reader.read(v), ReadResult::kNumber);
  EXPECT_EQ(v, 7);
  // Only the line's end was left after the 3, so this read had to ask for a second line.
  EXPECT_EQ(source.lines(), 2U);
  // No keys remain for a third line, so the read reports the end instead of a number.
  EXPECT_EQ(reader.read(v), ReadResult::kEnded);
}

}  // namespace
}  // namespace velundra
