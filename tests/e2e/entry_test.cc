// The start screen and the entry of the puzzle, typed at a terminal.
#include <gtest/gtest.h>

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

// The row of number k once `typed` has been echoed after its prompt.
std::string entered(int k, const std::string& typed) { return entry_prompt(k) + typed; }

// The prompt on row 4 is waited for first; the other rows are then read as they stand, without
// waits of their own.
TEST(StartScreen, BannerOnRowsOneToThreeThenTargetPrompt) {
  PtySession session;
  ASSERT_TRUE(session.wait_row(4, kTargetPrompt));
  EXPECT_EQ(session.row(1), kBannerTitle);
  const std::string credit = session.row(2);
  EXPECT_TRUE(credit.ends_with(kBetaMarker)) << credit;
  // The marker alone would pass the check above; a longer row proves that some text comes before
  // it.
  EXPECT_GT(credit.size(), std::string(kBetaMarker).size()) << "a credit before the marker";
  EXPECT_EQ(session.row(3), kBannerFiveSteps);
  for (int r = 5; r <= PtySession::kRows; ++r) EXPECT_EQ(session.row(r), "") << "row " << r;
  EXPECT_EQ(session.bells(), 0);
}

// Follows one whole run with known numbers: entry, first report, one key, second report, ESC.
// Since the puzzle is fixed, rows and click counts are compared exactly.
TEST(TypicalRun, EntryRowsFirstReportThenWaitsForAKey) {
  PtySession session;
  ASSERT_TRUE(reach_first_report(session));
  for (int k = 0; k <= 6; ++k)
    EXPECT_EQ(session.row(entry_row(k)), entered(k, std::to_string(kTypical[k])));
  EXPECT_EQ(session.row(5), "");
  EXPECT_EQ(session.row(kClosingRow1), kClosingLine1);
  EXPECT_EQ(session.row(kClosingRow2), kClosingLine2);
  // The click follows the report line; the line may show a moment before it.
  session.wait_for([&] { return session.bells() >= 1; });
  EXPECT_EQ(session.bells(), 1) << "one click for the report, none for typed numbers";

  // That nothing more is written cannot be waited for as an event, so the output is left to settle
  // before the next report's row is checked to be empty.
  session.settle();
  EXPECT_TRUE(session.running());
  EXPECT_EQ(session.row(report_row(1)), "") << "the program must wait for a key\n"
                                            << session.dump();

  const std::vector<std::string> reports = report_lines(kTypical);
  // Fatal on a mismatch, as reports[1] is read below.
  ASSERT_EQ(reports.size(), static_cast<std::size_t>(kTypicalReports));
  session.type("x");
  ASSERT_TRUE(session.wait_row(report_row(1), on_screen(reports[1])));
  EXPECT_TRUE(reports[1].starts_with(kTypicalSecondReportStart));
  EXPECT_EQ(session.row(kFirstReportRow), kTypicalFirstReport) << "the key is not echoed";
  session.wait_for([&] { return session.bells() >= 2; });
  EXPECT_EQ(session.bells(), 2);

  session.type(kEsc);
  // report_row counts from 0: with two reports shown on rows 0 and 1 of the reports, the total
  // takes the place of the third.
  ASSERT_TRUE(session.wait_row(report_row(2), esc_total_line(2)));
  expect_clean_exit(session);
}

// Entries typed before the one taken; each is asked again on the same row.
struct BoundsCase {
  const char* name;
  // 0 is the target, 1 to 5 the digits, 6 the sixth number.
  int k;
  // May be empty: the prompt is then answered at once with `accepted`.
  std::vector<std::string> rejected;
  std::string accepted;
};

class EntryBounds : public ::testing::TestWithParam<BoundsCase> {};

// Numbers before and after k get the typical values, so that only k's entry varies. For k = 0 the
// first range runs from 0 to -1 and types nothing.
TEST_P(EntryBounds, RejectedAskedAgainOnTheSameRowAcceptedTaken) {
  const BoundsCase& c = GetParam();
  PtySession session;
  ASSERT_TRUE(answer_range(session, kTypical, 0, c.k - 1));
  ASSERT_TRUE(session.wait_row(entry_row(c.k), entry_prompt(c.k)));
  for (const std::string& typed : c.rejected)
    ASSERT_TRUE(asked_again(session, c.k, typed)) << "typed " << typed << "\n" << session.dump();
  // Asking again leaves no trace of the rejected entry below the row either.
  EXPECT_EQ(session.row(entry_row(c.k) + 1), "") << session.dump();
  ASSERT_TRUE(answer(session, c.k, c.accepted));
  ASSERT_TRUE(answer_range(session, kTypical, c.k + 1, 6));
  // The closing line is awaited, not a report: the accepted value changes the puzzle, which may
  // then have no calculation that reaches the target.
  ASSERT_TRUE(session.wait_row(kClosingRow2, kClosingLine2));
  EXPECT_EQ(session.row(entry_row(c.k)), entered(c.k, c.accepted)) << session.dump();
  EXPECT_EQ(session.row(kClosingRow1), kClosingLine1);
  const RunEnd end = end_run(session);
  expect_clean_exit(end.status, session);
  // Counted after the exit, when no further click can come: 1 if a report was shown, 0 if the run
  // went straight to its total.
  EXPECT_EQ(session.bells(), end.reports) << "no click for typed numbers";
}

// Values on both sides of each limit: 99 and 1000 are refused for the target while 100 and 999 are
// taken, and 24 and 101 for the sixth while 25 and 100 are taken. Entries such as -523 and -75
// would be valid if the sign were dropped. "+4" must be taken and stay on its row as typed, and 33
// shows that a typed sixth need not be one of the values that are drawn.
INSTANTIATE_TEST_SUITE_P(Cases, EntryBounds,
                         ::testing::Values(BoundsCase{"TargetLowBound", 0, {"99", "1000"}, "100"},
                                           BoundsCase{"TargetHighBound", 0, {"-523", "99"}, "999"},
                                           BoundsCase{"FirstDigitLow", 1, {"10"}, "1"},
                                           BoundsCase{
                                               "ThirdDigitHigh", 3, {"-1", "10", "100"}, "9"},
                                           BoundsCase{"FifthDigitPlusSign", 5, {"-4"}, "+4"},
                                           BoundsCase{"SixthLowBound", 6, {"24", "101"}, "25"},
                                           BoundsCase{"SixthHighBound", 6, {"101", "-75"}, "100"},
                                           BoundsCase{"SixthNotOnTheDrawList", 6, {}, "33"}),
                         testing::ParamName());

// A typed 0 asks for a draw. The values differ from run to run, so the checks are on ranges and
// rows, and end_run() copes with a run that has a report or none.
TEST(EntryDraws, ZerosDrawnAndShownOnTheirRowsOnlyTheSixthClicks) {
  PtySession session;
  ASSERT_TRUE(answer(session, 0, "0"));
  for (int k = 1; k <= 5; ++k) ASSERT_TRUE(answer(session, k, "0"));
  // The fifth digit's draw stands on its row before the sixth is asked.
  ASSERT_TRUE(session.wait_row(11, kSixthPrompt));
  // Read before the sixth is answered, because its draw adds a click.
  EXPECT_EQ(session.bells(), 0) << "the target and the digits are drawn silently";
  EXPECT_EQ(session.row(4), entered(0, "0")) << "the prompt row keeps the 0";
  ASSERT_TRUE(answer(session, 6, "0"));
  ASSERT_TRUE(session.wait_row(kClosingRow2, kClosingLine2));

  const auto target = drawn_value(session, 0);
  ASSERT_TRUE(target) << session.dump();
  // drawn_value() accepts the target on row 4 or 5; here Enter moved the cursor down, so it must
  // be row 5.
  EXPECT_TRUE(session.row(5).starts_with(kDrawnTarget)) << session.dump();
  EXPECT_GE(*target, 100);
  EXPECT_LE(*target, 999);
  for (int k = 1; k <= 5; ++k) {
    const auto digit = drawn_value(session, k);
    ASSERT_TRUE(digit) << "digit " << k << "\n" << session.dump();
    EXPECT_GE(*digit, 1);
    EXPECT_LE(*digit, 9);
  }
  const auto sixth = drawn_value(session, 6);
  ASSERT_TRUE(sixth) << session.dump();
  EXPECT_TRUE(*sixth == 25 || *sixth == 50 || *sixth == 75) << *sixth;
  EXPECT_EQ(session.row(kClosingRow1), kClosingLine1);

  const RunEnd end = end_run(session);
  expect_clean_exit(end.status, session);
  // With a report the count is 1 + 1 = 2, with only a total it is 1.
  EXPECT_EQ(session.bells(), 1 + end.reports) << "the sixth's draw clicks once";
}

// Digits 2 and 4 are drawn among typed numbers, which shows that a draw leaves the numbers around
// it alone.
TEST(EntryDraws, SomeDrawnSomeTyped) {
  PtySession session;
  ASSERT_TRUE(answer(session, 0, "523"));
  ASSERT_TRUE(answer(session, 1, "3"));
  ASSERT_TRUE(answer(session, 2, "0"));
  ASSERT_TRUE(answer(session, 3, "2"));
  ASSERT_TRUE(answer(session, 4, "0"));
  ASSERT_TRUE(answer(session, 5, "4"));
  ASSERT_TRUE(answer(session, 6, "75"));
  ASSERT_TRUE(session.wait_row(kClosingRow2, kClosingLine2));
  EXPECT_EQ(session.row(5), "") << "a typed target leaves row 5 empty";
  EXPECT_TRUE(drawn_value(session, 2));
  EXPECT_TRUE(drawn_value(session, 4));
  // Row 5 is kept for a drawn target, so number k from 1 to 6 stands on row k + 5: digit 3 on row
  // 8, the sixth on row 11.
  EXPECT_EQ(session.row(8), entered(3, "2"));
  EXPECT_EQ(session.row(11), entered(6, "75"));
  const RunEnd end = end_run(session);
  expect_clean_exit(end.status, session);
  EXPECT_EQ(session.bells(), end.reports) << "digits are drawn silently";
}

// One Enter at the target's prompt sends seven numbers. The text was echoed on row 4 only, so the
// six later prompts appear with nothing after them.
TEST(EntryLines, SeveralNumbersOnOneLineAnswerTheFollowingPrompts) {
  PtySession session;
  ASSERT_TRUE(answer(session, 0, "523 3 7 2 9 4 75"));
  // The closing lines keep rows 12 and 13 however the numbers came.
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  EXPECT_EQ(session.row(4), entered(0, "523 3 7 2 9 4 75"));
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(session.row(entry_row(k)), entry_prompt(k)) << "prompt " << k << " answered at once";
  EXPECT_EQ(session.row(kClosingRow1), kClosingLine1);
  EXPECT_EQ(session.row(kClosingRow2), kClosingLine2);
  // The wait ends at one click or more; the check after it refuses a second one.
  session.wait_for([&] { return session.bells() >= 1; });
  EXPECT_EQ(session.bells(), 1);
  session.type(kEsc);
  expect_clean_exit(session);
}

// 523 and 3 answer the target and digit 1. 12 is refused for digit 2, which then takes 7, and 2 9
// 4 75 fill the rest, so the puzzle is the typical one.
TEST(EntryLines, OutOfRangeInALineAskedAgainAndAnsweredFromTheLine) {
  PtySession session;
  ASSERT_TRUE(answer(session, 0, "523 3 12 7 2 9 4 75"));
  // The report's row is looked up instead of assumed, and the whole line is then compared on the
  // row that was found.
  const auto report = session.wait_row_starting(11, "komb.:");
  ASSERT_TRUE(report) << session.dump();
  EXPECT_EQ(session.row(*report), kTypicalFirstReport) << session.dump();
  EXPECT_EQ(session.row(7), digit_prompt(2)) << "12 rejected, 7 taken from the line";
  session.type(kEsc);
  ASSERT_TRUE(session.wait_exit());
}

// The line holds three numbers for seven prompts. What is typed afterwards completes the typical
// puzzle, so its first report is known.
TEST(EntryLines, ALineWithSomeNumbersThenTheRestWaitedFor) {
  PtySession session;
  ASSERT_TRUE(answer(session, 0, "523 3 7"));
  // Digits 1 and 2 come from the line; digit 3 waits for the keyboard.
  ASSERT_TRUE(session.wait_row(8, digit_prompt(3)));
  EXPECT_EQ(session.row(6), digit_prompt(1));
  EXPECT_EQ(session.row(7), digit_prompt(2));
  // Gives a wrongly answered digit 3 time to show the next prompt on row 9.
  session.settle();
  EXPECT_EQ(session.row(9), "") << "digit 3 must wait\n" << session.dump();
  ASSERT_TRUE(answer_range(session, kTypical, 3, 6));
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  session.type(kEsc);
  ASSERT_TRUE(session.wait_row(report_row(1), esc_total_line(1)));
}

// Enter alone is neither a refused entry nor a request for a draw: the program goes on waiting for
// the target.
TEST(EntryLines, EmptyLineAnswersNothing) {
  PtySession session;
  ASSERT_TRUE(answer(session, 0, ""));
  session.settle();
  EXPECT_EQ(session.row(6), "") << "no digit asked yet\n" << session.dump();
  session.type("523\r");
  ASSERT_TRUE(session.wait_row(6, digit_prompt(1)));
  // The number is echoed right after the prompt on row 4, as if the empty line had not been typed.
  EXPECT_EQ(session.row(4), entered(0, "523")) << "the empty line moved nothing";
  EXPECT_EQ(session.row(5), "");
  ASSERT_TRUE(answer_range(session, kTypical, 1, 6));
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  session.type(kEsc);
  ASSERT_TRUE(session.wait_row(report_row(1), esc_total_line(1)));
}

}  // namespace
}  // namespace velundra::e2e
