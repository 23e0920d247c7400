// The reports and the key waits after them, at a terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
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

// A run of the typical puzzle up to its first report.
class AtFirstReport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(reach_first_report(session));
    reports = report_lines(kTypical);
    ASSERT_EQ(reports.size(), static_cast<std::size_t>(kTypicalReports));
  }

  PtySession session;
  std::vector<std::string> reports;
};

TEST_F(AtFirstReport, EscEndsWithTheCountSoFar) {
  session.type(kEsc);
  ASSERT_TRUE(session.wait_row(report_row(1), esc_total_line(1)));
  expect_clean_exit(session);
  EXPECT_EQ(session.row(report_row(2)), "") << "no closing total after ESC\n" << session.dump();
  EXPECT_EQ(session.bells(), 1);
  expect_modes_as_found(session);
}

// Single keys other than ESC: each answers one report, nothing is echoed.
class OtherKey : public AtFirstReport, public ::testing::WithParamInterface<const char*> {};

TEST_P(OtherKey, AnswersOneReportWithoutEcho) {
  session.type(GetParam());
  ASSERT_TRUE(session.wait_row(report_row(1), on_screen(reports[1])));
  session.settle();
  EXPECT_EQ(session.row(report_row(2)), "") << "one key, one report\n" << session.dump();
  EXPECT_EQ(session.row(kFirstReportRow), kTypicalFirstReport);
  EXPECT_TRUE(session.running());
  session.type(kEsc);
  ASSERT_TRUE(session.wait_row(report_row(2), esc_total_line(2)));
}

// Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-O too: the terminal takes none of them for
// flow control or its own editing.
INSTANTIATE_TEST_SUITE_P(Keys, OtherKey,
                         ::testing::Values("x", " ", "\r", "\t", "0", "\x7f", "\x01", "Q", "\x13",
                                           "\x11", "\x16", "\x0f"));

struct TwoCodeKey {
  const char* name;
  const char* bytes;
};

// Cursor and function keys come as two codes: the first answers this report,
// the second the next one, which therefore does not wait; then a wait.
class CursorKey : public AtFirstReport, public ::testing::WithParamInterface<TwoCodeKey> {};

TEST_P(CursorKey, AnswersTwoReportsThenWaitsNeverExits) {
  session.type(GetParam().bytes);
  ASSERT_TRUE(session.wait_row(report_row(2), on_screen(reports[2])));
  EXPECT_EQ(session.row(report_row(1)), on_screen(reports[1]));
  session.settle();
  EXPECT_TRUE(session.running()) << session.dump();
  EXPECT_EQ(session.row(report_row(3)), "") << "a wait after the second report\n" << session.dump();
  session.type(kEsc);
  ASSERT_TRUE(session.wait_row(report_row(3), esc_total_line(3)));
  expect_clean_exit(session);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CursorKey,
    ::testing::Values(
        TwoCodeKey{"Up", "\x1b[A"}, TwoCodeKey{"Down", "\x1b[B"}, TwoCodeKey{"Right", "\x1b[C"},
        TwoCodeKey{"Left", "\x1b[D"}, TwoCodeKey{"UpApplicationMode", "\x1bOA"},
        TwoCodeKey{"Home", "\x1b[H"}, TwoCodeKey{"End", "\x1b[F"}, TwoCodeKey{"Insert", "\x1b[2~"},
        TwoCodeKey{"Delete", "\x1b[3~"}, TwoCodeKey{"PageUp", "\x1b[5~"},
        TwoCodeKey{"PageDown", "\x1b[6~"}, TwoCodeKey{"F1", "\x1bOP"}, TwoCodeKey{"F5", "\x1b[15~"},
        TwoCodeKey{"F12", "\x1b[24~"},
        // Alt as rxvt sends it (and tmux or screen inside it): ESC, then
        // the key's own sequence.
        TwoCodeKey{"AltUpRxvt", "\x1b\x1b[A"}, TwoCodeKey{"AltHomeRxvt", "\x1b\x1b[7~"},
        TwoCodeKey{"AltF5Rxvt", "\x1b\x1b[15~"}, TwoCodeKey{"CtrlAltUpRxvt", "\x1b\x1bOa"},
        TwoCodeKey{"ShiftAltUpRxvt", "\x1b\x1b[a"}, TwoCodeKey{"AltUpXterm", "\x1b[1;3A"},
        // What a terminal sends of its own accord is one key too.
        TwoCodeKey{"MouseReportX10", "\x1b[M !!"},
        TwoCodeKey{"ColourReplyOsc", "\x1b]11;rgb:ffff/ffff/ffff\x1b\\"}),
    testing::ParamName());

TEST_F(AtFirstReport, CompleteRunWithKeysTypedAhead) {
  // Every report waits, the last one too: 188 answers, three cursor keys
  // giving two each.
  std::string keys;
  for (int i = 0; i < 3; ++i) keys += "\x1b[B";
  keys += std::string(182, ' ');
  session.type(keys);
  expect_clean_exit(session, "typed-ahead keys lost?");
  EXPECT_EQ(session.bells(), kTypicalReports);
  EXPECT_FALSE(session.used_alternate_screen());

  // Everything stays in the scrollback: banner, entry, every report, total.
  std::vector<std::string> expected = {kBannerTitle};
  const std::vector<std::string> lines = session.all_lines();
  ASSERT_GT(lines.size(), 3u);
  expected.push_back(lines[1]);  // the credit line, checked elsewhere
  expected.push_back(kBannerFiveSteps);
  for (int k = 0; k <= 6; ++k) {
    expected.push_back(entry_prompt(k) + std::to_string(kTypical[k]));
    if (k == 0) expected.push_back("");
  }
  expected.push_back(kClosingLine1);
  expected.push_back(kClosingLine2);
  for (const std::string& report : reports)
    for (const std::string& row : as_rows(report)) expected.push_back(row);
  expected.push_back(total_line(kTypicalReports));
  EXPECT_EQ(lines, expected) << session.dump();
  expect_modes_as_found(session);
}

TEST_F(AtFirstReport, KeysTypedAheadEndingInEsc) {
  // The ESC comes last, nothing after it: it ends the run at the third report.
  session.type("a \x1b");
  ASSERT_TRUE(session.wait_row(report_row(3), esc_total_line(3)));
  EXPECT_EQ(session.row(report_row(1)), on_screen(reports[1]));
  EXPECT_EQ(session.row(report_row(2)), on_screen(reports[2]));
  expect_clean_exit(session);
  EXPECT_EQ(session.bells(), 3);
}

// Signals that keep coming (SIGCONT, or SIGWINCH while a window is resized)
// do not hold a lone ESC back: the key wait keeps its deadline.
TEST(SteadySignals, LoneEscUnderASignalEvery5ms) {
  PtyOptions options;
  options.environment = {kNoLeakCheckAtExit};  // the signals go on while it ends
  PtySession session(options);
  ASSERT_TRUE(reach_first_report(session));
  const auto sender = session.send_signals(SIGCONT, std::chrono::milliseconds(5), 600);
  session.type(kEsc);
  ASSERT_TRUE(session.wait_row(report_row(1), esc_total_line(1)));
  EXPECT_FALSE(sender->sent_all()) << "ESC only seen once the signals had stopped";
  expect_clean_exit(session);
}

TEST(NoSolution, TotalZeroWithoutWaitOrClick) {
  PtySession session;
  ASSERT_TRUE(answer_range(session, {997, 1, 1, 1, 1, 1, 25}, 0, 6));
  expect_clean_exit(session, "nothing to wait for");
  EXPECT_EQ(session.row(kFirstReportRow), total_line(0)) << session.dump();
  EXPECT_EQ(session.bells(), 0);
  expect_modes_as_found(session);
}

TEST(NumbersFromAPipe, KeysStillComeFromTheTerminal) {
  PtyOptions options;
  options.stdin_bytes = "523 3 7 2 9 4 75\n";
  PtySession session(options);
  const auto first = session.wait_row_starting(4, "komb.:");
  ASSERT_TRUE(first) << session.dump();
  EXPECT_EQ(session.row(*first), kTypicalFirstReport) << session.dump();
  session.settle();
  EXPECT_TRUE(session.running()) << "the report waits for a key\n" << session.dump();
  ASSERT_LT(*first, PtySession::kRows);
  EXPECT_EQ(session.row(*first + 1), "");
  session.type("a");
  ASSERT_TRUE(session.wait_row_starting(*first + 1, kTypicalSecondReportStart)) << session.dump();
  session.type(kEsc);
  ASSERT_TRUE(session.wait_row(*first + 2, esc_total_line(2)));
  expect_clean_exit(session);
  expect_modes_as_found(session);
}

}  // namespace
}  // namespace velundra::e2e
