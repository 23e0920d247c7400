// Job control, signals and odd streams, as a person meets them at a terminal:
// Ctrl-Z then bg and fg, a window resized, a start in the background, stop
// signals sent by hand, a terminal left raw, many inherited descriptors, a
// hang-up, long strings the terminal sends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/entry_steps.h"
#include "e2e/pipe_runner.h"
#include "e2e/program_texts.h"
#include "e2e/pty_harness.h"
#include "e2e/run_checks.h"
#include "support/param_name.h"

namespace velundra::e2e {
namespace {

using std::chrono::milliseconds;
using testing::PrintTo;

bool in_key_mode(const PtySession& session) {
  const TerminalModes now = session.modes_now();
  return !now.canonical() && !now.echoing();
}

::testing::AssertionResult modes_are(const PtySession& session, const TerminalModes& expected,
                                     const char* whose) {
  const TerminalModes now = session.modes_now();
  if (now == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "not the " << whose << " modes: " << now.difference(expected);
}

void end_with_esc(PtySession& session) {
  session.type(kEsc);
  expect_clean_exit(session);
  expect_modes_as_found(session);
}

// Ctrl-Z, the shell clears the screen, SIGCONT: the screen as `before`
// again, within `guard`.
::testing::AssertionResult drawn_again_after_a_stop(PtySession& session,
                                                    const std::vector<std::string>& before,
                                                    milliseconds guard = PtySession::kGuard) {
  session.type("\x1a");
  if (!session.wait_stopped())
    return ::testing::AssertionFailure() << "no stop\n" << session.dump();
  session.shell_writes("\x1b[2J\x1b[H$ fg\r\nvelundra\r\n");
  session.signal(SIGCONT);
  if (session.wait_for([&] { return session.screen() == before; }, guard))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "not drawn again\n" << session.dump();
}

::testing::AssertionResult at_first_report(PtySession& session) {
  ::testing::AssertionResult reached = reach_first_report(session);
  if (!reached) return reached;
  return session.wait_for([&] { return in_key_mode(session); }, PtySession::kGuard,
                          "key mode at the first report");
}

// Ctrl-Z, then bg: the program goes on in the background, writes nothing
// over the shell's line and leaves the shell's modes alone; fg draws the
// screen again as it was and waits for keys in key mode.
void suspend_bg_fg(PtySession& session) {
  session.settle();
  const std::vector<std::string> before = session.screen();
  session.type("\x1a");
  ASSERT_TRUE(session.wait_stopped());
  session.shell_writes("\r\n[1]+  Stopped    velundra\r\n$ bg\r\n[1]+ velundra &\r\n$ ");
  const std::size_t mark = session.mark();
  session.bg();
  ASSERT_TRUE(session.wait_for([&] { return !session.stopped() || !session.running(); }));
  session.settle(milliseconds(300));
  EXPECT_EQ(session.output_since(mark), "") << "written in the background\n" << session.dump();
  EXPECT_TRUE(modes_are(session, session.shell_modes(), "shell's"));
  EXPECT_TRUE(session.running()) << session.dump();

  session.fg();
  ASSERT_TRUE(session.wait_for([&] { return session.screen() == before && in_key_mode(session); }))
      << "drawn again in key mode after fg: " << session.modes_now() << "\n"
      << session.dump();
}

TEST(JobControl, CtrlZBgFgAtAKeyWait) {
  PtyOptions options;
  options.job_control = true;
  PtySession session(options);
  ASSERT_TRUE(at_first_report(session));
  suspend_bg_fg(session);
  session.type("x");
  ASSERT_TRUE(session.wait_row_starting(report_row(1), kTypicalSecondReportStart))
      << session.dump();
  end_with_esc(session);
}

TEST(JobControl, CtrlZBgFgHalfWayThroughALine) {
  PtyOptions options;
  options.job_control = true;
  PtySession session(options);
  ASSERT_TRUE(answer_range(session, kTypical, 0, 2));
  ASSERT_TRUE(session.wait_row(entry_row(3), entry_prompt(3)));
  session.type("2");
  ASSERT_TRUE(session.wait_row(entry_row(3), entry_prompt(3) + "2"));
  suspend_bg_fg(session);
  session.type("\r");
  ASSERT_TRUE(answer_range(session, kTypical, 4, 6));
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  end_with_esc(session);
}

// In the background the program has something to write (its numbers came
// down the pipe): it stops for the terminal, as with `stty tostop`, instead
// of writing over the shell's line, and goes on with fg.
TEST(JobControl, OutputInTheBackgroundWaitsForFg) {
  PtyOptions options;
  options.job_control = true;
  options.stdin_open_pipe = true;
  PtySession session(options);
  ASSERT_TRUE(session.wait_row(entry_row(0), entry_prompt(0)));
  session.type("\x1a");
  ASSERT_TRUE(session.wait_stopped());
  session.shell_writes("\r\n[1]+  Stopped    velundra\r\n$ bg\r\n$ ");
  const std::size_t mark = session.mark();
  session.bg();
  ASSERT_TRUE(session.wait_for([&] { return !session.stopped(); }));
  session.write_stdin("523 3 7 2 9 4 75\n");
  ASSERT_TRUE(session.wait_for([&] { return session.stops() == 2; }))
      << "stopped for the terminal\n"
      << session.dump();
  EXPECT_EQ(session.output_since(mark), "") << "written in the background\n" << session.dump();
  EXPECT_TRUE(modes_are(session, session.shell_modes(), "shell's"));
  session.fg();
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  ASSERT_TRUE(session.wait_row(entry_row(0), entry_prompt(0) + "523"));
  end_with_esc(session);
}

// Numbers from a pipe that has nothing yet: Ctrl-Z and fg draw the screen
// again at once, not when the data comes.
TEST(JobControl, RepaintWhileThePipedNumbersHaveNotCome) {
  PtyOptions options;
  options.stdin_open_pipe = true;
  PtySession session(options);
  ASSERT_TRUE(session.wait_row(entry_row(0), entry_prompt(0)));
  session.settle();
  const std::vector<std::string> before = session.screen();
  ASSERT_TRUE(drawn_again_after_a_stop(session, before, milliseconds(3000)));
  session.write_stdin("523 3 7 2 9 4 75\n");
  ASSERT_TRUE(session.wait_row_starting(4, "komb.:")) << session.dump();
  end_with_esc(session);
}

// The window's size comes from the terminal standard output writes on, not
// from standard input: in a window 40 columns wide, with the numbers piped in
// or typed, Ctrl-Z and fg at a report draw the screen as it stood.
struct NarrowStartCase {
  const char* name;
  std::optional<std::string> piped;  // else typed at the terminal
};

class NarrowStart : public ::testing::TestWithParam<NarrowStartCase> {};

TEST_P(NarrowStart, DrawnAgainAsItStoodAfterAStop) {
  PtyOptions options;
  options.columns = 40;
  options.stdin_bytes = GetParam().piped;
  PtySession session(options);
  if (!options.stdin_bytes) {
    ASSERT_TRUE(session.wait_for([&] { return in_key_mode(session); }));
    session.type("523 3 7 2 9 4 75\r");
  }
  ASSERT_TRUE(session.wait_row_starting(kFirstReportRow, "komb.:988, ")) << session.dump();
  ASSERT_TRUE(session.wait_for([&] { return in_key_mode(session); }));
  session.settle();
  ASSERT_TRUE(drawn_again_after_a_stop(session, session.screen()));
  end_with_esc(session);
}

INSTANTIATE_TEST_SUITE_P(Input, NarrowStart,
                         ::testing::Values(NarrowStartCase{"Piped", "523 3 7 2 9 4 75\n"},
                                           NarrowStartCase{"Typed", {}}),
                         testing::ParamName());

// The rows as a window `columns` wide shows them, each taking as many of its
// rows as its text needs, up to the cursor's below them.
std::vector<std::string> reflowed(const std::vector<std::string>& rows, int columns, int height) {
  return in_view(stacked(rows, columns), height);
}

// A resize draws the screen again at the new size: narrower its rows take
// more of the window's rows, grown back they are as they were; and what comes
// after follows the new width, so that a later repaint draws what the
// terminal showed.
TEST(Resize, DrawnAgainAtEachSizeAndFollowedAfter) {
  PtySession session;
  ASSERT_TRUE(at_first_report(session));
  session.settle();
  const std::vector<std::string> full = session.screen();

  session.resize(25, 40);
  ASSERT_TRUE(session.wait_for([&] { return session.screen() == reflowed(full, 40, 25); }))
      << session.dump();
  session.resize(25, 100);
  ASSERT_TRUE(session.wait_for([&] { return session.screen() == full; }))
      << "grown back, the rows are as they were\n"
      << session.dump();

  session.resize(25, 40);
  ASSERT_TRUE(session.wait_for([&] { return session.screen() == reflowed(full, 40, 25); }));
  session.type("x");  // the second report, wrapped at 40 columns
  ASSERT_TRUE(session.wait_row_starting(report_row(1), kTypicalSecondReportStart))
      << session.dump();
  session.settle();
  const std::vector<std::string> narrow = session.screen();
  ASSERT_TRUE(drawn_again_after_a_stop(session, narrow));
  end_with_esc(session);
}

// A resize half-way through a line: the line is drawn again after its
// prompt, and the entry goes on at the new width.
TEST(Resize, HalfWayThroughALine) {
  PtySession session;
  ASSERT_TRUE(answer_range(session, kTypical, 0, 2));
  ASSERT_TRUE(session.wait_row(entry_row(3), entry_prompt(3)));
  session.type("2");
  ASSERT_TRUE(session.wait_row(entry_row(3), entry_prompt(3) + "2"));
  session.settle();
  const std::vector<std::string> before = session.screen();
  session.resize(25, 60);
  ASSERT_TRUE(session.wait_for([&] { return session.screen() == reflowed(before, 60, 25); }))
      << session.dump();
  session.type("\r9\r4\r");
  session.type("75\r");  // the sixth prompt is wider than the window: it wraps
  ASSERT_TRUE(session.wait_row_starting(12, "komb.:988, ")) << session.dump();
  std::vector<std::string> rows = before;
  rows.resize(8);
  for (const int k : {4, 5}) rows.push_back(entry_prompt(k) + std::to_string(kTypical[k]));
  rows.push_back(entry_prompt(6) + "75");
  rows.emplace_back(kClosingLine1);
  rows.emplace_back(kClosingLine2);
  rows.emplace_back(kTypicalFirstReport);
  EXPECT_EQ(session.screen(), reflowed(rows, 60, 25)) << session.dump();
  end_with_esc(session);
}

// Started with "&" by a parent that ignores SIGTTOU, the program cannot be
// stopped for the terminal: it writes nothing and changes no mode in the
// background, and takes the terminal once it is brought to the foreground,
// so that ESC alone ends the run.
TEST(BackgroundStart, WithSigttouIgnoredTakesTheTerminalInTheForeground) {
  PtyOptions options;
  options.start_in_background = true;
  options.job_control = true;
  options.ignored_signals = {SIGTTOU};
  PtySession session(options);
  session.settle(milliseconds(400));
  EXPECT_EQ(session.transcript(), "") << "written in the background\n" << session.dump();
  EXPECT_TRUE(modes_are(session, session.shell_modes(), "shell's"));
  session.fg();
  ASSERT_TRUE(at_first_report(session));
  end_with_esc(session);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// `velundra 523 3 7 2 9 4 75 > file &`: nothing is asked and nothing waits,
// so the run goes through to its total in the background without ever
// stopping for the terminal, and leaves the shell's modes alone.
TEST(BackgroundStart, IntoAFileWithEveryNumberGivenRunsToItsEnd) {
  const std::string out = ::testing::TempDir() + "velundra_background_stdout";
  PtyOptions options;
  options.start_in_background = true;
  options.job_control = true;
  options.arguments = {"523", "3", "7", "2", "9", "4", "75"};
  options.stdout_path = out;
  PtySession session(options);
  expect_clean_exit(session, "it must not stop for the terminal");
  EXPECT_EQ(session.stops(), 0);
  EXPECT_TRUE(modes_are(session, session.shell_modes(), "shell's"));
  const std::vector<std::string> lines = split_lines(read_file(out));
  EXPECT_EQ(reports_in(lines).size(), static_cast<std::size_t>(kTypicalReports));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), total_line(kTypicalReports));
  std::remove(out.c_str());
}

// A terminal left raw (`stty raw`: no output processing) still gets its line
// breaks at column 1: report lines do not staircase.
TEST(RawTerminal, ReportLinesStartAtColumnOne) {
  PtyOptions options;
  options.raw_terminal = true;
  PtySession session(options);
  ASSERT_TRUE(at_first_report(session));
  session.type("x");
  const std::vector<std::string> reports = report_lines(kTypical);
  ASSERT_TRUE(session.wait_row(report_row(1), on_screen(reports[1])));
  end_with_esc(session);
}

// With every descriptor below 1100 taken, the terminal's lands above what
// select() can watch: the waits still work, and a lone ESC ends the run.
TEST(ManyDescriptors, EscStillEndsTheRun) {
  constexpr int kBelow = 1100;
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < kBelow + 16)
    GTEST_SKIP() << "no more than " << limit.rlim_max << " descriptors here";
  PtyOptions options;
  options.open_descriptors_below = kBelow;
  PtySession session(options);
  ASSERT_TRUE(at_first_report(session));
  session.type(kEsc);
  ASSERT_TRUE(session.wait_row(report_row(1), esc_total_line(1)));
  expect_clean_exit(session);
}

// A hang-up with SIGHUP ignored (nohup's way): the run ends quietly, as at
// any hang-up, not with a write error.
TEST(Hangup, WithSighupIgnoredEndsQuietly) {
  const std::string errors = ::testing::TempDir() + "velundra_hangup_stderr";
  PtyOptions options;
  options.forward_hangup = false;
  options.ignored_signals = {SIGHUP};
  options.stderr_path = errors;
  PtySession session(options);
  ASSERT_TRUE(at_first_report(session));
  session.hangup();
  const auto status = session.wait_exit();
  ASSERT_TRUE(status) << "still running after the hang-up";
  EXPECT_TRUE(status->exited && status->code == 128 + SIGHUP) << status->describe();
  EXPECT_EQ(read_file(errors), "");
  std::remove(errors.c_str());
}

// SIGPIPE ignored by the parent (trap '' PIPE) stays ignored: the closed pipe
// is a failed write, status 1 with its line on standard error.
TEST(ClosedPipe, WithSigpipeIgnoredIsAFailedWrite) {
  PipeRun run;
  run.input = "100 1 1 1 1 1 100\n";  // far more output than a pipe holds
  run.close_stdout_after = 4096;
  run.ignored_signals = {SIGPIPE};
  const PipeResult result = run_without_terminal(run);
  ASSERT_TRUE(result.status) << "still writing into a closed pipe";
  EXPECT_TRUE(result.status->exited && result.status->code == 1) << result.status->describe();
  EXPECT_EQ(result.err, "velundra: cannot write standard output: Broken pipe\n");
}

// A terminal's answer longer than any key (an OSC colour reply, a DCS
// string) is one key up to its terminator: as every key without a character
// code, it answers two reports.
TEST(LongString, IsOneKey) {
  PtySession session;
  ASSERT_TRUE(at_first_report(session));
  session.type("\x1b]11;rgb:" + std::string(300, 'f') + "\x1b\\");
  const std::vector<std::string> reports = report_lines(kTypical);
  ASSERT_TRUE(session.wait_row(report_row(2), on_screen(reports[2])));
  session.settle();
  EXPECT_EQ(session.row(report_row(3)), "") << "one string, one key\n" << session.dump();
  session.type("\x1bP1$r" + std::string(200, 'q') + "\a");  // a DCS reply ended by BEL
  ASSERT_TRUE(session.wait_row(report_row(4), on_screen(reports[4])));
  session.settle();
  EXPECT_EQ(session.row(report_row(5)), "") << session.dump();
  end_with_esc(session);
}

// The click sounds once its report line is on the screen.
TEST(Click, ComesAfterItsReportLine) {
  PtySession session;
  ASSERT_TRUE(at_first_report(session));
  session.type("x");
  const std::vector<std::string> reports = report_lines(kTypical);
  ASSERT_TRUE(session.wait_row(report_row(1), on_screen(reports[1])));
  ASSERT_TRUE(session.wait_for([&] { return session.bells() == 2; }));
  EXPECT_EQ(session.screens_at_bells()[0][kFirstReportRow - 1], kTypicalFirstReport);
  EXPECT_EQ(session.screens_at_bells()[1][report_row(1) - 1], on_screen(reports[1]));
  end_with_esc(session);
}

// A cursor key whose bytes come apart (ESC, then "[A" a little later, as
// over a slow link) is still the key, not ESC: it answers two reports.
TEST(SplitCursorKey, IsOneKeyNotEsc) {
  PtySession session;
  ASSERT_TRUE(at_first_report(session));
  session.type(kEsc);
  std::this_thread::sleep_for(milliseconds(20));
  session.type("[A");
  const std::vector<std::string> reports = report_lines(kTypical);
  ASSERT_TRUE(session.wait_row(report_row(2), on_screen(reports[2])));
  session.settle();
  EXPECT_TRUE(session.running()) << session.dump();
  end_with_esc(session);
}

// Waiting on a non-blocking standard input with nothing in it takes no CPU:
// the wait sleeps, it does not poll. A resource check with a wide bound.
TEST(EmptyNonBlockingInput, WaitingTakesNoCpu) {
  PtyOptions options;
  options.stdin_open_pipe = true;
  options.stdin_nonblocking = true;
  PtySession session(options);
  ASSERT_TRUE(session.wait_row(entry_row(0), entry_prompt(0)));
  const auto before = session.cpu_ms();
  if (!before) GTEST_SKIP() << "no CPU times of other processes here";
  session.settle(milliseconds(1000));
  const auto after = session.cpu_ms();
  ASSERT_TRUE(after);
  EXPECT_LT(*after - *before, 300) << "ms of CPU in a second of waiting";
  session.write_stdin("523 3 7 2 9 4 75\n");
  ASSERT_TRUE(session.wait_row_starting(4, "komb.:")) << session.dump();
  end_with_esc(session);
}

}  // namespace
}  // namespace velundra::e2e
