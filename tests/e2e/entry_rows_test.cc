// What the entry's rows show on terminals of other widths and after the
// lines people type that answer nothing or more than one prompt: every number
// the run takes stands after its prompt, and a typed line wraps and is erased
// as the terminal wraps it.
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
#include <string>
#include <vector>

#include "e2e/entry_steps.h"
#include "e2e/program_texts.h"
#include "e2e/pty_harness.h"
#include "e2e/run_checks.h"
#include "support/param_name.h"

namespace velundra::e2e {
namespace {

using testing::PrintTo;

std::string entered(int k, const std::string& typed) { return entry_prompt(k) + typed; }

std::string lines_of(const Puzzle& puzzle) {
  std::string lines;
  for (const long v : puzzle) lines += std::to_string(v) + "\r";
  return lines;
}

// The first line after the entry, as rows of `columns`: the first report, or
// the total when the puzzle has none.
std::vector<std::string> first_line_rows(const Puzzle& puzzle, int columns) {
  const std::vector<std::string> reports = report_lines(puzzle);
  const std::string line = reports.empty() ? total_line(0) : reports[0];
  std::vector<std::string> rows;
  const auto width = static_cast<std::size_t>(columns);
  for (std::size_t at = 0; at < line.size(); at += width) rows.push_back(line.substr(at, width));
  rows.back() = on_screen(rows.back());
  return rows;
}

// The run's first line after the entry stands from `row` down.
bool first_line_shown(PtySession& session, const Puzzle& puzzle, int columns, int row) {
  const std::vector<std::string> rows = first_line_rows(puzzle, columns);
  return session.wait_for([&] {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (session.row(row + static_cast<int>(i)) != rows[i]) return false;
    return true;
  });
}

// A puzzle typed at a terminal `columns` wide, and the rows that must show
// the number that reaches or passes the row's end.
struct NarrowCase {
  const char* name;
  int columns;
  Puzzle puzzle;
  std::string typed;              // the whole entry, typed ahead
  int row;                        // where the number's prompt stands
  std::vector<std::string> rows;  // from there down, then the row the Enter went to
  int first_line_row;             // the run's first line after the entry
};

Puzzle with_sixth(long sixth) { return {523, 3, 7, 2, 9, 4, sixth}; }

std::string typed_with_sixth(const std::string& sixth) {
  return lines_of(kTypical).substr(0, lines_of(kTypical).size() - 3) + sixth + "\r";
}

const std::string kDel = "\x7f";
const std::string kSixth(kSixthPrompt);
const std::string kTarget(kTargetPrompt);
const std::string kFirstDigitShown = entry_prompt(1) + "3";

// The sixth prompt takes 75 columns, the target's 59. At 60 columns the
// banner's third line takes two rows, so the target's prompt stands on the
// fifth.
const NarrowCase kNarrowCases[] = {
    {"SeventySevenColumnsTheSixthToTheLastColumn",
     77,
     kTypical,
     lines_of(kTypical),
     11,
     {kSixth + "75", kClosingLine1},
     14},
    {"SeventySevenColumnsTheSixthWraps",
     77,
     kTypical,
     typed_with_sixth("+75"),
     11,
     {kSixth + "+7", "5", kClosingLine1},
     15},
    {"SeventyEightColumnsAHundredWhole",
     78,
     with_sixth(100),
     lines_of(with_sixth(100)),
     11,
     {kSixth + "100", kClosingLine1},
     14},
    {"SixtyColumnsTheTargetWraps",
     60,
     kTypical,
     lines_of(kTypical),
     5,
     {kTarget + "5", "23", "", kFirstDigitShown},
     17},
    {"SixtyColumnsEraseGoesBackAcrossTheWrap",
     60,
     kTypical,
     "529" + kDel + kDel + kDel + lines_of(kTypical),
     5,
     {kTarget + "5", "23", "", kFirstDigitShown},
     17},
    {"SixtyColumnsKillTakesTheWrappedLine",
     60,
     kTypical,
     "9999\x15" + lines_of(kTypical),
     5,
     {kTarget + "5", "23", "", kFirstDigitShown},
     17},
    {"SixtyColumnsEraseFromTheLastColumn",
     60,
     kTypical,
     "4" + kDel + lines_of(kTypical),
     5,
     {kTarget + "5", "23", "", kFirstDigitShown},
     17},
};

class NarrowTerminal : public ::testing::TestWithParam<NarrowCase> {};

TEST_P(NarrowTerminal, ALineWrapsAsTheTerminalWrapsItAndIsTakenWhole) {
  const NarrowCase& c = GetParam();
  PtyOptions options;
  options.columns = c.columns;
  PtySession session(options);
  // Typed once the program reads keys itself: what is typed before that the
  // terminal's own line editing has already taken.
  ASSERT_TRUE(session.wait_row_starting(4, kTargetPrompt)) << session.dump();
  session.type(c.typed);
  ASSERT_TRUE(first_line_shown(session, c.puzzle, c.columns, c.first_line_row)) << session.dump();
  for (std::size_t i = 0; i < c.rows.size(); ++i)
    EXPECT_EQ(session.row(c.row + static_cast<int>(i)), c.rows[i]) << session.dump();
  session.type(kEsc);
  expect_clean_exit(session);
}

INSTANTIATE_TEST_SUITE_P(Widths, NarrowTerminal, ::testing::ValuesIn(kNarrowCases),
                         testing::ParamName());

// A line that ends in the row's last column leaves the terminal waiting to
// wrap; drawn again after Ctrl-Z and fg the screen must wait the same way, or
// the next key would land on the last character.
TEST(NarrowTerminalResume, ALineToTheRowsEndGoesOnAfterCtrlZAndFg) {
  PtyOptions options;
  options.columns = 77;
  PtySession session(options);
  ASSERT_TRUE(session.wait_row(4, kTargetPrompt));
  session.type(lines_of(kTypical).substr(0, lines_of(kTypical).size() - 3));
  ASSERT_TRUE(session.wait_row(11, kSixthPrompt));
  session.type("75");
  ASSERT_TRUE(session.wait_row(11, kSixth + "75"));
  const std::vector<std::string> before = session.screen();
  session.type("\x1a");  // Ctrl-Z
  ASSERT_TRUE(session.wait_stopped());
  session.shell_writes("\r\n[1]+  Stopped   velundra\r\n$ fg\r\nvelundra\r\n");
  session.signal(SIGCONT);
  ASSERT_TRUE(session.wait_for([&] { return session.screen() == before; }));
  session.type("0");
  ASSERT_TRUE(session.wait_row(12, "0"));
  EXPECT_EQ(session.row(11), kSixth + "75") << session.dump();
  session.type(kDel + "\r");
  const auto report = session.wait_row_starting(13, "komb.:");
  ASSERT_TRUE(report) << session.dump();
  EXPECT_EQ(session.row(*report), kTypicalFirstReport) << session.dump();
  session.type(kEsc);
  ASSERT_TRUE(session.wait_exit()) << session.dump();
}

// Twenty fullwidth digits pass the row's end at 80 columns; twenty erases
// take every one back, so the target typed next stands after its prompt.
TEST(WideCharacters, EchoedAndErasedByTheirWidth) {
  PtySession session;
  ASSERT_TRUE(session.wait_row(4, kTargetPrompt));
  std::string wide;
  for (int i = 0; i < 20; ++i) wide += "\xef\xbc\x92";  // U+FF12, two columns
  session.type(wide);
  ASSERT_TRUE(session.wait_row(5,
                               "\xef\xbc\x92\xef\xbc\x92\xef\xbc\x92\xef\xbc\x92\xef\xbc\x92"
                               "\xef\xbc\x92\xef\xbc\x92\xef\xbc\x92\xef\xbc\x92\xef\xbc\x92"))
      << "ten on the prompt's row, ten wrapped to the next\n"
      << session.dump();
  for (int i = 0; i < 20; ++i) session.type(kDel);
  session.type(lines_of(kTypical));
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  EXPECT_EQ(session.row(4), entered(0, "523")) << session.dump();
  EXPECT_EQ(session.row(5), "") << session.dump();
  EXPECT_EQ(session.row(6), entered(1, "3")) << session.dump();
  session.type(kEsc);
  ASSERT_TRUE(session.wait_exit()) << session.dump();
}

// An Enter on an empty line answers nothing and moves nothing: the number
// typed next stands after the prompt that takes it.
struct EmptyEnterCase {
  const char* name;
  std::string typed;
};

class EmptyEnter : public ::testing::TestWithParam<EmptyEnterCase> {};

TEST_P(EmptyEnter, TheCursorStaysAfterThePrompt) {
  PtySession session;
  ASSERT_TRUE(session.wait_row(4, kTargetPrompt));
  session.type(GetParam().typed);
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  for (int k = 0; k <= 6; ++k)
    EXPECT_EQ(session.row(entry_row(k)), entered(k, std::to_string(kTypical[k])))
        << "number " << k << "\n"
        << session.dump();
  EXPECT_EQ(session.row(5), "") << session.dump();
  EXPECT_EQ(session.row(kClosingRow1), kClosingLine1) << session.dump();
  session.type(kEsc);
  ASSERT_TRUE(session.wait_exit()) << session.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EmptyEnter,
    ::testing::Values(EmptyEnterCase{"AtTheTarget", "\r523\r3\r7\r2\r9\r4\r75\r"},
                      EmptyEnterCase{"AtTheFirstDigit", "523\r\r3\r7\r2\r9\r4\r75\r"},
                      EmptyEnterCase{"TwiceAtTheSixth", "523\r3\r7\r2\r9\r4\r\r\r75\r"}),
    testing::ParamName());

// A line of several numbers whose echo is deleted before all are taken: a
// refused number asked again on the line's own row, or a draw in its place.
// The rest of the line answers the next prompts, each shown after its prompt.
struct LineOfSeveralCase {
  const char* name;
  std::string typed;              // the whole entry
  std::vector<std::string> rows;  // rows 4 to 11
};

// Rows 4 to 11 as the typical puzzle leaves them, each number after its prompt.
std::vector<std::string> typical_rows() {
  std::vector<std::string> rows;
  for (int k = 0; k <= 6; ++k) {
    rows.push_back(entered(k, std::to_string(kTypical[k])));
    if (k == 0) rows.emplace_back();  // row 5
  }
  return rows;
}

class LineOfSeveral : public ::testing::TestWithParam<LineOfSeveralCase> {};

TEST_P(LineOfSeveral, EveryNumberTakenStandsAfterItsPrompt) {
  const LineOfSeveralCase& c = GetParam();
  PtySession session;
  ASSERT_TRUE(session.wait_row(4, kTargetPrompt));
  session.type(c.typed);
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  for (int r = 4; r <= 11; ++r)
    EXPECT_EQ(session.row(r), c.rows[static_cast<std::size_t>(r - 4)]) << "row " << r << "\n"
                                                                       << session.dump();
  session.type(kEsc);
  ASSERT_TRUE(session.wait_exit()) << session.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineOfSeveral,
    ::testing::Values(
        LineOfSeveralCase{"RefusedAtTheFirstDigit", "523\r12 3 7 2 9 4 75\r", typical_rows()},
        LineOfSeveralCase{"RefusedAtTheTarget", "99 523 3 7 2 9 4 75\r", typical_rows()},
        LineOfSeveralCase{"RefusedTwiceAtTheSixth", "523\r3\r7\r2\r9\r4\r101 24 75\r",
                          typical_rows()}),
    testing::ParamName());

TEST(LineOfSeveral, ADrawInPlaceOfTheLineShowsTheRestAfterTheirPrompts) {
  PtySession session;
  ASSERT_TRUE(session.wait_row(4, kTargetPrompt));
  session.type("523\r0 7 2 9 4 75\r");
  ASSERT_TRUE(session.wait_row(kClosingRow2, kClosingLine2));
  EXPECT_TRUE(drawn_value(session, 1)) << session.dump();
  for (int k = 2; k <= 6; ++k)
    EXPECT_EQ(session.row(entry_row(k)), entered(k, std::to_string(kTypical[k])))
        << "number " << k << "\n"
        << session.dump();
  const RunEnd end = end_run(session);
  expect_clean_exit(end.status, session);
}

// The screen the README shows: the five digits typed on the first digit's
// row stand there as typed, and the prompts they answer stay bare.
TEST(LineOfSeveral, TheDigitsOnOneLineLeaveTheirPromptsBare) {
  PtySession session;
  ASSERT_TRUE(answer(session, 0, "523"));
  ASSERT_TRUE(answer(session, 1, "3 7 2 9 4"));
  ASSERT_TRUE(answer(session, 6, "75"));
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  session.type("xx");
  const std::vector<std::string> reports = report_lines(kTypical);
  ASSERT_TRUE(session.wait_row(report_row(2), on_screen(reports[2])));
  const std::vector<std::string> rows = {
      entered(0, "523"),        // row 4
      "",                       // 5
      entered(1, "3 7 2 9 4"),  // 6: the digits as typed
      digit_prompt(2),          // 7 to 10: bare
      digit_prompt(3),
      digit_prompt(4),
      digit_prompt(5),
      entered(6, "75"),       // 11
      kClosingLine1,          // 12
      kClosingLine2,          // 13
      on_screen(reports[0]),  // 14 to 16: three reports
      on_screen(reports[1]),
      on_screen(reports[2]),
  };
  EXPECT_EQ(session.row(1), kBannerTitle);
  EXPECT_EQ(session.row(3), kBannerFiveSteps);
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(session.row(entry_row(0) + static_cast<int>(i)), rows[i]) << session.dump();
  session.type(kEsc);
  ASSERT_TRUE(session.wait_exit()) << session.dump();
}

}  // namespace
}  // namespace velundra::e2e
