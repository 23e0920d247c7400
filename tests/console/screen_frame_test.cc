// The program's screen on terminals of any size, its bytes read back by an
// independent terminal (libvterm): what a person would see after each
// operation, the cursor, and that nothing is drawn again that did not change.
#include <gtest/gtest.h>
#include <vterm.h>

#include <string>
#include <vector>

#include "console/line_editor.h"
#include "console/output_buffer.h"
#include "console/screen.h"
#include "console/string_sink.h"
#include "e2e/program_texts.h"
#include "support/vterm_text.h"

namespace velundra {
namespace {

using e2e::entry_prompt;

const std::string kWide = "\xef\xbc\x92";  // a fullwidth 2: two columns

// A screen on a terminal of some size, and libvterm reading what it sends.
class Shown {
 public:
  Shown(int rows, int columns, bool break_at_spaces = false, bool repaint_from_top = false)
      : rows_(rows),
        columns_(columns),
        screen_(out_, Screen::Kind::kFramed,
                {rows, columns, true, break_at_spaces, repaint_from_top}) {
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    vts_ = vterm_obtain_screen(vt_);
    callbacks_.sb_pushline = &Shown::pushed;
    vterm_screen_set_callbacks(vts_, &callbacks_, this);
    vterm_screen_reset(vts_, 1);
  }
  ~Shown() { vterm_free(vt_); }
  Shown(const Shown&) = delete;
  Shown& operator=(const Shown&) = delete;

  Screen& screen() { return screen_; }

  // What was sent since the last call, then read by the terminal (a line
  // feed gets its carriage return, as from a terminal's output processing).
  std::string sent() {
    out_.flush();
    const std::string all = sink_.written();
    const std::string since = all.substr(seen_);
    seen_ = all.size();
    std::string processed;
    for (const char c : since) {
      if (c == '\n') processed += '\r';
      processed += c;
    }
    vterm_input_write(vt_, processed.data(), processed.size());
    return since;
  }
  void resize(int rows, int columns) {
    sent();
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_, rows, columns);
    pushed_.clear();  // what the terminal took itself at its new size, not the repaint
    screen_.repaint(rows, columns);
  }

  // The terminal's rows, blanks on the right trimmed.
  std::vector<std::string> rows() {
    sent();
    std::vector<std::string> out;
    for (int r = 0; r < rows_; ++r) {
      std::string row;
      for (int c = 0; c < columns_; ++c) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(vts_, VTermPos{r, c}, &cell);
        if (cell.chars[0] == static_cast<std::uint32_t>(-1)) continue;  // a right half
        row += testing::cell_text(cell);
      }
      while (!row.empty() && row.back() == ' ') row.pop_back();
      out.push_back(row);
    }
    return out;
  }
  // The cursor, from 1.
  std::pair<int, int> cursor() {
    sent();
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.row + 1, pos.col + 1};
  }
  // The rows the terminal took into its scrollback since the last call,
  // oldest first.
  std::vector<std::string> scrollback() {
    sent();
    std::vector<std::string> lines;
    lines.swap(pushed_);
    return lines;
  }

  // A number's prompt on its row, as the entry asks it.
  void ask(int k) {
    screen_.gotoxy(1, e2e::entry_row(k));
    screen_.delline();
    screen_.write(entry_prompt(k));
  }

 private:
  int rows_;
  int columns_;
  testing::StringSink sink_;
  OutputBuffer out_{sink_};
  Screen screen_;
  VTerm* vt_;
  VTermScreen* vts_;
  std::size_t seen_ = 0;
  VTermScreenCallbacks callbacks_{};
  std::vector<std::string> pushed_;

  static int pushed(int columns, const VTermScreenCell* cells, void* self) {
    std::string row;
    for (int c = 0; c < columns; ++c)
      if (cells[c].chars[0] != static_cast<std::uint32_t>(-1)) row += testing::cell_text(cells[c]);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    static_cast<Shown*>(self)->pushed_.push_back(row);
    return 1;
  }
};

bool redraws(const std::string& bytes) { return bytes.find("\x1b[2J") != std::string::npos; }

// The columns of a text whose characters each take one.
int columns_of(const std::string& text) {
  int n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// The typical entry, the numbers typed one line each, then the first report.
void typical_entry(Shown& s) {
  Screen& screen = s.screen();
  screen.clrscr();
  screen.write(std::string(e2e::kBannerTitle) + "\n");
  screen.write(std::string("Velundra geliştiricileri tarafından yazıldı") + e2e::kBetaMarker +
               "\n");
  screen.write(std::string(e2e::kBannerFiveSteps) + "\n");
  for (int k = 0; k <= 6; ++k) {
    s.ask(k);
    screen.write(std::to_string(e2e::kTypical[static_cast<std::size_t>(k)]) + "\n");
  }
  screen.write(std::string(e2e::kClosingLine1) + "\n");
  screen.write(std::string(e2e::kClosingLine2) + "\n");
  screen.write(std::string(e2e::kTypicalFirstReport) + "\n");
}

std::vector<std::string> typical_rows() {
  std::vector<std::string> rows = {
      e2e::kBannerTitle,
      std::string("Velundra geliştiricileri tarafından yazıldı") + e2e::kBetaMarker,
      e2e::kBannerFiveSteps};
  for (int k = 0; k <= 6; ++k) {
    while (static_cast<int>(rows.size()) + 1 < e2e::entry_row(k)) rows.emplace_back();
    rows.push_back(e2e::entered(k, std::to_string(e2e::kTypical[static_cast<std::size_t>(k)])));
  }
  rows.emplace_back(e2e::kClosingLine1);
  rows.emplace_back(e2e::kClosingLine2);
  rows.emplace_back(e2e::kTypicalFirstReport);
  return rows;
}

// Every row of the entry reads whole at every size, the rows from the
// cursor's up in view, and only the clear draws the whole screen.
TEST(ScreenFrame, TheTypicalEntryAtEverySize) {
  const std::pair<int, int> sizes[] = {{25, 80}, {25, 40}, {10, 40}, {40, 20}, {10, 20}, {30, 120}};
  for (const auto& [rows, columns] : sizes) {
    SCOPED_TRACE(::testing::Message() << columns << "x" << rows);
    Shown s(rows, columns);
    typical_entry(s);
    const std::string bytes = s.sent();
    EXPECT_EQ(bytes.find("\x1b[2J"), bytes.rfind("\x1b[2J")) << "drawn again without need";
    EXPECT_EQ(s.rows(), e2e::in_view(e2e::stacked(typical_rows(), columns), rows));
  }
}

// At 80 x 25 a report, a typed key and an erase send only themselves.
TEST(ScreenFrame, AtEightyByTwentyFiveOnlyTheChangeIsSent) {
  Shown s(25, 80);
  typical_entry(s);
  s.sent();
  s.screen().write(std::string(e2e::kTypicalFirstReport) + "\n");
  EXPECT_EQ(s.sent(), std::string(e2e::kTypicalFirstReport) + "\n");
  s.screen().text("5", 1);
  EXPECT_EQ(s.sent(), "5");
  s.screen().back();
  s.screen().text(" ", 1);
  s.screen().back();
  EXPECT_LE(s.sent().size(), 24U) << "the row's cell alone";
  EXPECT_EQ(s.cursor(), (std::pair<int, int>{16, 1}));
}

// A wide character that finds only the last column left wraps whole, with
// no redraw; one in columns 79 and 80 survives a resize with the cursor after
// it, the wrap pending: the next character starts the next row.
TEST(ScreenFrame, AWideCharacterAtTheRowsEnd) {
  Shown s(5, 80);
  s.screen().clrscr();
  s.sent();
  s.screen().write(std::string(79, 'a') + kWide);
  EXPECT_FALSE(redraws(s.sent()));
  EXPECT_EQ(s.rows()[0], std::string(79, 'a'));
  EXPECT_EQ(s.rows()[1], kWide);

  Shown t(5, 80);
  t.screen().clrscr();
  t.screen().write(std::string(78, 'a') + kWide);
  t.resize(5, 80);
  t.screen().write("x");
  EXPECT_EQ(t.rows()[0], std::string(78, 'a') + kWide);
  EXPECT_EQ(t.rows()[1], "x");
  t.resize(5, 40);
  t.screen().write("y");
  EXPECT_EQ(t.rows()[1], std::string(38, 'a') + kWide);
  EXPECT_EQ(t.rows()[2], "xy");
}

// On terminals narrower than a row's words, wide characters still take two
// columns each and wrap whole.
TEST(ScreenFrame, AWideCharacterOnATerminalOfThreeColumns) {
  Shown s(6, 3);
  s.screen().clrscr();
  s.screen().write("a" + kWide + kWide + "b");
  EXPECT_EQ(s.rows(), (std::vector<std::string>{"a" + kWide, kWide + "b", "", "", "", ""}));
  EXPECT_EQ(s.cursor(), (std::pair<int, int>{3, 1}));
}

// 30 lines at 25 rows scroll the first away; a taller terminal then shows
// the rows the program's screen still holds, from line 7 on.
TEST(ScreenFrame, ATallerTerminalShowsTheRowsKept) {
  Shown s(25, 80);
  s.screen().clrscr();
  for (int n = 1; n <= 30; ++n) s.screen().write("line " + std::to_string(n) + "\n");
  EXPECT_EQ(s.rows()[0], "line 7");
  s.resize(40, 80);
  EXPECT_EQ(s.rows()[0], "line 7");
  EXPECT_EQ(s.rows()[23], "line 30");
  EXPECT_EQ(s.cursor(), (std::pair<int, int>{25, 1}));
}

// Where the system rebuilds the scrollback of the rows that left the screen
// itself (the page), a repaint brings every row of the screen once: those
// above the cursor's view into the scrollback, in order, the rest in view;
// none that had left the screen.
TEST(ScreenFrame, ARepaintFromTheTopBringsEachRowOfTheScreenOnce) {
  Shown s(10, 34, true, true);
  s.screen().clrscr();
  for (int n = 1; n <= 30; ++n) s.screen().write("line " + std::to_string(n) + "\n");
  (void)s.scrollback();
  s.resize(8, 30);
  std::vector<std::string> seen = s.scrollback();
  for (const std::string& row : s.rows()) seen.push_back(row);
  std::vector<std::string> expected;
  for (int n = 7; n <= 30; ++n) expected.push_back("line " + std::to_string(n));
  expected.emplace_back();  // the cursor's row
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(s.cursor(), (std::pair<int, int>{8, 1}));
}

// On a terminal of 10 rows the entry's first rows have scrolled off; the
// sixth number asked again is drawn on its row without a clear.
TEST(ScreenFrame, ANumberAskedAgainWithRowsScrolledOff) {
  Shown s(10, 80);
  s.screen().clrscr();
  typical_entry(s);
  s.sent();
  s.ask(6);
  s.screen().write("999\n");
  s.sent();
  s.ask(6);
  const std::string bytes = s.sent();
  EXPECT_FALSE(redraws(bytes));
  const std::vector<std::string> rows = s.rows();
  EXPECT_EQ(s.cursor().second, columns_of(entry_prompt(6)) + 1);
  EXPECT_EQ(rows[static_cast<std::size_t>(s.cursor().first - 1)], entry_prompt(6));
}

// The line editor's controls at a pending wrap and over wide characters, on
// a terminal of another width: the terminal shows the program's screen.
TEST(ScreenFrame, CursorControlsAtAPendingWrapAndOverWideCharacters) {
  Shown s(6, 30);
  Screen& screen = s.screen();
  screen.clrscr();
  screen.write(std::string(79, 'p'));
  screen.text("1", 1);  // the last column: the wrap pending
  screen.up(1);         // from the pending wrap: row 1 does not exist above
  screen.to_column(5);
  screen.text("x", 1);
  EXPECT_EQ(s.rows()[0], "ppppx" + std::string(25, 'p'));
  // Row 1 takes the terminal's rows 1 to 3, row 2 its row 4.
  screen.gotoxy(1, 3);
  screen.write("a" + kWide + "b");
  screen.gotoxy(3, 3);  // the wide character's right half
  screen.erase_to_end();
  EXPECT_EQ(s.rows()[4], "a");
  screen.gotoxy(1, 4);
  screen.write(kWide + "c");
  screen.gotoxy(2, 4);
  screen.write("d");  // over the right half: the left half goes blank too
  EXPECT_EQ(s.rows()[5], " dc");
  screen.write("\xe2\x82");  // a UTF-8 character cut short: one place, replaced
  EXPECT_EQ(s.rows()[5], " d\xef\xbf\xbd");
  EXPECT_EQ(s.cursor(), (std::pair<int, int>{6, 4}));
  screen.clrscr();
  EXPECT_EQ(s.cursor(), (std::pair<int, int>{1, 1}));
  EXPECT_EQ(s.rows()[0], "");
}

// Blanks typed past a row's text on a narrow terminal: the cursor goes on
// over the terminal's rows, and the rows below move down once, unredrawn.
TEST(ScreenFrame, BlanksTypedPastARowsText) {
  Shown s(8, 10);
  Screen& screen = s.screen();
  screen.clrscr();
  screen.gotoxy(1, 2);
  screen.write("below");
  screen.gotoxy(1, 1);
  screen.write("ab");
  s.sent();
  for (int k = 0; k < 12; ++k) screen.text(" ", 1);
  EXPECT_FALSE(redraws(s.sent()));
  EXPECT_EQ(s.rows(), (std::vector<std::string>{"ab", "", "below", "", "", "", "", ""}));
  EXPECT_EQ(s.cursor(), (std::pair<int, int>{2, 5}));
}

// The page's layout: a row breaks at the blank before the terminal's width,
// so that no report's number is cut across rows.
TEST(ScreenFrame, RowsBreakAtBlanksWhereThePageAsks) {
  for (const int columns : {40, 38, 34}) {
    SCOPED_TRACE(columns);
    Shown s(10, columns, true);
    s.screen().clrscr();
    s.screen().write(std::string(e2e::kTypicalFirstReport) + "\n");
    std::string joined;
    for (const std::string& row : s.rows()) {
      EXPECT_LE(static_cast<int>(row.size()), columns);
      if (!row.empty()) joined += (joined.empty() ? "" : " ") + row;
    }
    EXPECT_EQ(joined, e2e::kTypicalFirstReport);  // every row ends at a blank
  }
}

}  // namespace
}  // namespace velundra
