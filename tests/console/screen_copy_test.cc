// The program's screen on terminals of any size: the bytes the copy sends,
// read back through a terminal's grid, show the copy reflowed at that size;
// at 80 columns and 25 rows they are the program's own bytes.
#include "console/screen_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal_grid.h"
#include "support/param_name.h"

namespace velundra {
namespace {

using testing::PrintTo;

const std::string kBanner3 = "Yalnız   5  a ş a m a d a   ulaşılabilecekse sayıya ulaşıyor.";
const std::string kTarget = "Ulasilmasi gereken 3 basamaklı sayı (rasgele için 0 girin):";
const std::string kDigit1 = "1 . rakamı girin (rasgele için 0 girin):";
const std::string kDigit2 = "2 . rakamı girin (rasgele için 0 girin):";
const std::string kSixth =
    "6. sayıyı girin (25,40,50,60,75,90,100 gibi birşey) (rasgele için 0 girin):";
const std::string kReport = "komb.:988, (+)islem: 75+7=82 82*2=164 164+9=173 173*3=519 519+4=523 ";

// A copy and the terminal it writes to, each operation's bytes kept.
struct Shown {
  Shown(int rows, int columns) : copy(rows, columns, true), terminal(rows, columns, true) {}

  void send(const std::string& out) {
    bytes += out;
    terminal.put(out);
  }
  void clear() {
    std::string out;
    copy.clear(out);
    send(out);
  }
  void move(int column, int row) {
    std::string out;
    copy.move(column, row, out);
    send(out);
  }
  void delete_line() {
    std::string out;
    copy.delete_line(out);
    send(out);
  }
  void put(const std::string& text) {
    std::string out;
    copy.put(text, out);
    send(out);
  }
  void resize(int rows, int columns) {
    copy.resize(rows, columns);
    terminal = TerminalGrid(rows, columns, true);
    send(copy.draw());
  }
  // A number's prompt on its row, as the entry asks it.
  void ask(int row, const std::string& prompt) {
    move(1, row);
    delete_line();
    put(prompt);
  }
  std::vector<std::string> rows() const {
    std::vector<std::string> r;
    for (int i = 1; i <= terminal.rows(); ++i) r.push_back(terminal.text(i));
    return r;
  }

  ScreenCopy copy;
  TerminalGrid terminal;
  std::string bytes;
};

// The typical entry, the numbers typed one line each, then the first report.
void typical_entry(Shown& s) {
  s.clear();
  s.put("Velundra programının işlem bölümü\n");
  s.put("Velundra geliştiricileri tarafından yazıldı  ! B E T A !\n");
  s.put(kBanner3 + "\n");
  s.ask(4, kTarget);
  s.put("523\n");
  const char* digits[] = {"3", "7", "2", "9", "4"};
  for (int j = 1; j <= 5; ++j) {
    s.ask(j + 5, std::to_string(j) + " . rakamı girin (rasgele için 0 girin):");
    s.put(std::string(digits[j - 1]) + "\n");
  }
  s.ask(11, kSixth);
  s.put("75\n");
  s.put("Programın insan mantığına daha yakın çalışması için\n");
  s.put("1. ve 6. sayi yer değiştirildi. (Çıkmak için ESC)\n");
  s.put(kReport + "\n");
}

// The rows of the program's screen after typical_entry().
std::vector<std::string> typical_rows() {
  return {"Velundra programının işlem bölümü",
          "Velundra geliştiricileri tarafından yazıldı  ! B E T A !",
          kBanner3,
          kTarget + "523",
          "",
          kDigit1 + "3",
          kDigit2 + "7",
          "3 . rakamı girin (rasgele için 0 girin):2",
          "4 . rakamı girin (rasgele için 0 girin):9",
          "5 . rakamı girin (rasgele için 0 girin):4",
          kSixth + "75",
          "Programın insan mantığına daha yakın çalışması için",
          "1. ve 6. sayi yer değiştirildi. (Çıkmak için ESC)",
          kReport.substr(0, kReport.size() - 1),  // blanks on the right trimmed
          ""};
}

// Rows as a terminal `columns` wide shows them, each taking as many rows as
// its text needs (the texts here take a column a character), the last row the
// cursor's; the rows the terminal's height holds from the cursor's row up.
std::vector<std::string> reflowed(const std::vector<std::string>& rows, int height, int columns) {
  std::vector<std::string> all;
  for (const std::string& row : rows) {
    std::vector<std::string> pieces{""};
    int cells = 0;
    for (std::size_t i = 0; i < row.size();) {
      const auto b = static_cast<unsigned char>(row[i]);
      const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      if (cells == columns) {
        pieces.emplace_back();
        cells = 0;
      }
      pieces.back() += row.substr(i, n);
      ++cells;
      i += n;
    }
    for (std::string& p : pieces) {
      while (!p.empty() && p.back() == ' ') p.pop_back();
      all.push_back(p);
    }
  }
  const auto first = all.size() > static_cast<std::size_t>(height)
                         ? all.size() - static_cast<std::size_t>(height)
                         : 0;
  std::vector<std::string> view(all.begin() + static_cast<long>(first), all.end());
  view.resize(static_cast<std::size_t>(height));
  return view;
}

struct SizeCase {
  const char* name;
  int rows;
  int columns;
};

class EverySize : public ::testing::TestWithParam<SizeCase> {};

// Every line reads whole in the terminal's rows, and the run's own flow of
// text, line breaks, moves and deleted rows gets there without drawing the
// screen again.
TEST_P(EverySize, TheTypicalEntryReadsWholeWithoutARepaint) {
  const SizeCase& c = GetParam();
  Shown s(c.rows, c.columns);
  typical_entry(s);
  EXPECT_EQ(s.rows(), reflowed(typical_rows(), c.rows, c.columns));
  EXPECT_EQ(s.rows(), s.copy.shown());
  EXPECT_EQ(s.bytes.find("\x1b[2J", 1), std::string::npos) << "drawn again";
  for (int r = 1; r <= 15; ++r)
    EXPECT_EQ(s.copy.text(r), typical_rows()[static_cast<std::size_t>(r - 1)]) << "row " << r;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, EverySize,
    ::testing::Values(SizeCase{"TwentyByTen", 10, 20}, SizeCase{"FortyByTwentyFive", 25, 40},
                      SizeCase{"SixtyByForty", 40, 60}, SizeCase{"SeventySevenByTen", 10, 77},
                      SizeCase{"EightyByTen", 10, 80}, SizeCase{"HundredTwentyByForty", 40, 120}),
    testing::ParamName());

// At 80 columns and 25 rows the terminal is sent what the program writes,
// byte for byte: text, CUP, DL, the line editor's echo.
TEST(ScreenCopy, AtEightyByTwentyFiveTheBytesAreTheProgramsOwn) {
  Shown s(25, 80);
  std::string expected;
  s.clear();
  expected += "\x1b[2J\x1b[H";
  s.put(kBanner3 + "\n");
  expected += kBanner3 + "\n";
  s.move(1, 4);
  s.delete_line();
  s.put(kTarget);
  expected += "\x1b[4;1H\x1b[M" + kTarget;
  s.put("\xef\xbc\x92\b\b  \b\b");  // a wide character, erased by its width
  expected += "\xef\xbc\x92\b\b  \b\b";
  // Twenty-two digits pass the row's end; erased back across it.
  const std::string typed(22, '1');
  s.put(typed);
  s.put("\r\x1b[1A\x1b[80G\x1b[K");
  s.put("\b \b");
  expected += typed + "\r\x1b[1A\x1b[80G\x1b[K\b \b";
  for (int i = 0; i < 30; ++i) s.put(kReport + "\n");  // past the last row: the screen scrolls
  for (int i = 0; i < 30; ++i) expected += kReport + "\n";
  EXPECT_EQ(s.bytes, expected);
  EXPECT_EQ(s.rows(), s.copy.shown());
}

TEST(ScreenCopy, DrawClearsThenWritesEachRowAndPutsTheCursorBack) {
  ScreenCopy copy(25, 80, true);
  std::string out;
  copy.put("ab\n\ncd", out);
  EXPECT_EQ(copy.draw(), "\x1b[2J\x1b[H\x1b[1;1Hab\x1b[3;1Hcd\x1b[3;3H");
  ScreenCopy full(25, 80, true);
  full.put(std::string(79, 'a') + "b", out);  // a wrap pending after the last column
  EXPECT_EQ(full.draw(), "\x1b[2J\x1b[H\x1b[1;1H" + std::string(79, 'a') + "b\x1b[1;80Hb");
}

// The window narrower than the cursor's column and back: the cursor is a
// place on the program's screen, so it comes back after the typed numbers
// and the next key goes on the line there.
TEST(ScreenCopy, NarrowerThanTheCursorAndBack) {
  Shown s(25, 80);
  s.clear();
  s.ask(6, kDigit1);
  s.put("3 7 2");
  s.resize(15, 40);
  EXPECT_EQ(s.rows()[5], kDigit1) << "the prompt takes the row whole";
  EXPECT_EQ(s.rows()[6], "3 7 2");
  EXPECT_EQ(s.terminal.row(), 7);
  EXPECT_EQ(s.terminal.column(), 6);
  s.resize(25, 80);
  EXPECT_NE(s.bytes.rfind("\x1b[6;46H"), std::string::npos) << "the cursor after 3 7 2";
  EXPECT_EQ(s.terminal.column(), 46);
  s.put(" 9 4\b \b4");
  EXPECT_EQ(s.copy.text(6), kDigit1 + "3 7 2 9 4");
  EXPECT_EQ(s.rows()[5], kDigit1 + "3 7 2 9 4");
  EXPECT_EQ(s.rows(), s.copy.shown());
}

// Lower than the entry's row and back: every row keeps its place on the
// program's screen, so the prompts that follow stand right below.
TEST(ScreenCopy, LowerThanTheEntryAndBack) {
  Shown s(25, 80);
  s.clear();
  s.ask(6, kDigit1);
  s.put("3\n");
  s.ask(7, kDigit2);
  s.resize(4, 80);
  EXPECT_EQ(s.rows()[2], kDigit1 + "3") << "the rows from the cursor's up";
  EXPECT_EQ(s.rows()[3], kDigit2);
  const std::size_t drawn = s.bytes.size();
  s.put("7\n");
  s.ask(8, "3 . rakamı girin (rasgele için 0 girin):");
  EXPECT_EQ(s.rows()[3], "3 . rakamı girin (rasgele için 0 girin):") << "the top scrolled away";
  EXPECT_EQ(s.bytes.find("\x1b[2J", drawn), std::string::npos) << "drawn again";
  s.resize(25, 80);
  EXPECT_EQ(s.rows()[5], kDigit1 + "3");
  EXPECT_EQ(s.rows()[6], kDigit2 + "7");
  EXPECT_EQ(s.rows()[7], "3 . rakamı girin (rasgele için 0 girin):");
  s.put("2\n");
  s.ask(9, "4 . rakamı girin (rasgele için 0 girin):");
  EXPECT_EQ(s.rows()[8], "4 . rakamı girin (rasgele için 0 girin):") << "no row left empty";
}

// Resized again and again, at a report and in the entry: what shows is the
// copy reflowed at the last size, and the run goes on from there.
TEST(ScreenCopy, ManyResizesInARow) {
  Shown s(25, 80);
  typical_entry(s);
  const int sizes[][2] = {{10, 20}, {40, 120}, {3, 7}, {25, 77}, {12, 33}, {25, 40}, {25, 80}};
  for (const auto& size : sizes) {
    s.resize(size[0], size[1]);
    EXPECT_EQ(s.rows(), s.copy.shown()) << size[0] << "x" << size[1];
  }
  EXPECT_EQ(s.rows(), reflowed(typical_rows(), 25, 80));
  s.resize(10, 40);
  s.put(kReport + "\n");
  EXPECT_EQ(s.rows(), s.copy.shown());
  std::vector<std::string> rows = typical_rows();
  rows.back() = kReport;
  rows.emplace_back();
  EXPECT_EQ(s.rows(), reflowed(rows, 10, 40));
}

// Rows that scrolled off the program's screen stay while the terminal still
// shows them: a taller terminal is drawn again as it was.
TEST(ScreenCopy, ATallerTerminalIsDrawnAgainWithTheRowsItShowed) {
  Shown s(40, 80);
  for (int i = 1; i <= 35; ++i) s.put("line " + std::to_string(i) + "\n");
  const std::vector<std::string> before = s.rows();
  EXPECT_EQ(before[0], "line 1");
  EXPECT_EQ(s.copy.text(1), "line 12") << "the program's screen scrolled";
  s.resize(40, 80);
  EXPECT_EQ(s.rows(), before);
  s.resize(10, 80);
  EXPECT_EQ(s.rows()[8], "line 35");
  EXPECT_EQ(s.rows()[0], "line 27");
}

// A wide character that finds one column left goes to the terminal's next
// row whole, as terminals put it; erased, nothing of it stays.
TEST(ScreenCopy, AWideCharacterAtATerminalRowsEnd) {
  Shown s(10, 7);
  s.clear();
  s.put("abcdef\xef\xbc\x92g");
  EXPECT_EQ(s.rows()[0], "abcdef");
  EXPECT_EQ(s.rows()[1], "\xef\xbc\x92g");
  s.put("\b\r\x1b[7G\x1b[K");  // back over g, then over the wide one from its column
  EXPECT_EQ(s.rows(), s.copy.shown());
  EXPECT_EQ(s.rows()[1], "");
  EXPECT_EQ(s.copy.text(1), "abcdef");
}

}  // namespace
}  // namespace velundra
