// The Windows program under wine: without a console it writes exactly what
// the POSIX program writes for the same input, and at a terminal, which wine
// turns into a Windows console, it shows the entry and the reports on their
// rows and takes its keys. Skipped when no Windows build or no wine is there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/command_line.h"
#include "e2e/entry_steps.h"
#include "e2e/pipe_runner.h"
#include "e2e/program_texts.h"
#include "e2e/pty_harness.h"
#include "e2e/run_checks.h"
#include "support/param_name.h"

namespace velundra::e2e {
namespace {

using testing::PrintTo;

// The Windows build's own tests make the prefix; without them wine would
// make one here, racing the other tests.
bool windows_build_ready() {
  return access(VELUNDRA_BINARY, R_OK) == 0 && access(VELUNDRA_WINE, X_OK) == 0 &&
         access(VELUNDRA_WINEPREFIX "/system.reg", R_OK) == 0;
}

#define SKIP_WITHOUT_WINDOWS_BUILD()                                \
  if (!windows_build_ready())                                       \
  GTEST_SKIP() << "no " VELUNDRA_BINARY                             \
                  " with its wine prefix (cmake --preset windows, " \
                  "cmake --build --preset windows, ctest --preset windows)"

// What the POSIX program writes without a terminal for this input.
std::string posix_output(const std::string& input, const std::string& arguments) {
  char dir[] = "/tmp/velundra-wine-XXXXXX";
  if (mkdtemp(dir) == nullptr) return "mkdtemp failed";
  const std::string in = std::string(dir) + "/in", out = std::string(dir) + "/out";
  std::ofstream(in, std::ios::binary) << input;
  const std::string command = "env -i LANG=C.UTF-8 PATH=/usr/bin:/bin setsid -w " +
                              std::string(VELUNDRA_POSIX_BINARY) + " " + arguments + " < " + in +
                              " > " + out;
  const int status = std::system(command.c_str());
  std::ifstream file(out, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::remove(in.c_str());
  std::remove(out.c_str());
  rmdir(dir);
  return status == 0 ? text : "the POSIX program failed";
}

struct NoConsoleCase {
  const char* name;
  std::string input;
  std::vector<std::string> arguments = {};
};

class NoConsole : public ::testing::TestWithParam<NoConsoleCase> {};

TEST_P(NoConsole, SameBytesAsThePosixProgram) {
  SKIP_WITHOUT_WINDOWS_BUILD();
  std::string arguments;
  for (const std::string& word : GetParam().arguments) arguments += word + " ";
  const std::string expected = posix_output(GetParam().input, arguments);
  ASSERT_TRUE(expected.find("Toplam ") != std::string::npos) << expected;
  for (const char* drawn : {kDrawnTarget, ". rakam:", kDrawnSixth})
    ASSERT_EQ(expected.find(drawn), std::string::npos) << "a number was drawn:\n" << expected;
  for (const Stream input : {Stream::kPipe, Stream::kFile}) {
    PipeRun run;
    run.arguments = GetParam().arguments;
    run.input = GetParam().input;
    run.stdin_kind = input;
    const PipeResult r = run_without_terminal(run);
    ASSERT_TRUE(r.status) << "still running when the guard ran out";
    EXPECT_TRUE(r.status->success()) << r.status->describe() << "\n" << r.err;
    EXPECT_TRUE(r.out == expected) << "Windows:\n" << r.out << "\nPOSIX:\n" << expected;
  }
}

// Only inputs that draw nothing: a drawn number follows the clock. Junk keeps
// the number's value, so it follows a rejected entry, never a fresh 0.
INSTANTIATE_TEST_SUITE_P(
    Inputs, NoConsole,
    ::testing::Values(
        NoConsoleCase{"Typical", "523 3 7 2 9 4 75\n"},
        NoConsoleCase{"NoSolution", "997\n1\n1\n1\n1\n1\n25\n"},
        NoConsoleCase{"WindowsLineEnds", "523\r\n3\r\n7\r\n2\r\n9\r\n4\r\n75\r\n"},
        NoConsoleCase{"RejectedAndJunk",
                      "1000\nx 1 2\n99\n523\n-7\n10\n3\n+7\n2\n9\n11 junk\n4\n101\n75"},
        NoConsoleCase{"TurkishLettersTyped", "1000\nş\n523 3 7 2 9 4\n200\nğü\n75\n"},
        NoConsoleCase{"NumbersOnTheCommandLine", "9 4 75\n", {"-q", "523", "3", "7", "2"}}),
    testing::ParamName());

// The command line's answers as on Windows: /? is the help, LF line ends as
// in the transcript, and a reader that went away ends the help quietly.
TEST(NoConsoleCommandLine, HelpVersionAndAClosedPipe) {
  SKIP_WITHOUT_WINDOWS_BUILD();
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"/?"}, {"--help"}, {"-qh"}, {"--vers"}}) {
    PipeRun run;
    run.arguments = arguments;
    const PipeResult r = run_without_terminal(run);
    ASSERT_TRUE(r.status);
    EXPECT_TRUE(r.status->success()) << arguments[0] << ": " << r.status->describe() << r.err;
    EXPECT_EQ(r.out, arguments[0] == "--vers" ? version_text() : help_text()) << arguments[0];
  }
  // mingw-w64's getopt_long refuses what glibc's refuses, in the same words.
  const std::pair<const char*, const char*> refused[] = {
      {"--quiet=yes", "unknown option '--quiet=yes'"},
      {"-qx", "invalid option -- 'x'"},
      {"-q-", "invalid option -- '-'"},
      {"-", "unknown option '-'"},
      {"5000", "the target must be 0 or from 100 to 999, not '5000'"}};
  for (const auto& [argument, problem] : refused) {
    PipeRun run;
    run.arguments = {argument};
    const PipeResult r = run_without_terminal(run);
    ASSERT_TRUE(r.status);
    EXPECT_EQ(r.status->code, 2) << argument;
    EXPECT_EQ(r.err, std::string("velundra: ") + problem + ". Try 'velundra --help'.\n");
  }
  PipeRun closed;
  closed.arguments = {"--help"};
  closed.stdout_kind = Stream::kBrokenPipe;
  const PipeResult r = run_without_terminal(closed);
  ASSERT_TRUE(r.status);
  EXPECT_TRUE(r.status->exited) << r.status->describe();
  EXPECT_EQ(r.status->code, 1);
  EXPECT_EQ(r.err, "");
}

// The console under wine on a pseudo-terminal. Wine puts the terminal into
// raw mode only when the program first reads from its console, a moment
// after the prompt shows: what is typed before that would be taken through
// the terminal's own line editing (Enter as a line feed).
bool wine_reads_keys(PtySession& session) {
  return session.wait_for([&] { return !session.modes_now().canonical(); });
}

TEST(WineConsole, TypicalRunReportsOnTheirRowsUpGivesTwoEscEnds) {
  SKIP_WITHOUT_WINDOWS_BUILD();
  PtySession session;
  ASSERT_TRUE(session.wait_row(1, kBannerTitle));
  EXPECT_EQ(session.row(3), kBannerFiveSteps);  // its Turkish letters right
  ASSERT_TRUE(wine_reads_keys(session)) << session.dump();
  ASSERT_TRUE(answer(session, 0, "5000"));
  ASSERT_TRUE(session.wait_row(entry_row(0), entry_prompt(0)));
  ASSERT_TRUE(answer_range(session, kTypical, 0, 6));
  ASSERT_TRUE(session.wait_row(kClosingRow1, kClosingLine1));
  EXPECT_EQ(session.row(kClosingRow2), kClosingLine2);
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));

  const auto reports = report_lines(kTypical);
  session.type("\x1b[A");  // Up: 0 and 72, two reports
  ASSERT_TRUE(session.wait_row(report_row(2), on_screen(reports[2])));
  EXPECT_EQ(session.row(report_row(1)), on_screen(reports[1]));
  session.settle();
  EXPECT_EQ(session.row(report_row(3)), "") << session.dump();

  session.type(kEsc);
  ASSERT_TRUE(session.wait_row(report_row(3), esc_total_line(3)));
  expect_clean_exit(session);
  EXPECT_EQ(session.bells(), 3) << "one click per report";
}

// The entry's own line editing over the console's key events: Backspace
// erases, ESC empties the line. (Ctrl-Z cannot be typed here: wine leaves
// the terminal's suspend character on, and the key never reaches the
// program.)
TEST(WineConsole, LineEditing) {
  SKIP_WITHOUT_WINDOWS_BUILD();
  PtySession session;
  ASSERT_TRUE(wine_reads_keys(session)) << session.dump();
  ASSERT_TRUE(session.wait_row(entry_row(0), entry_prompt(0)));
  session.type(
      "529\x7f"
      "3");  // 529, erased back to 52, then 523
  ASSERT_TRUE(session.wait_row(entry_row(0), entry_prompt(0) + "523"));
  session.type("\x1b");  // the line emptied
  ASSERT_TRUE(session.wait_row(entry_row(0), entry_prompt(0)));
  session.type("997\r");
  ASSERT_TRUE(session.wait_row(entry_row(1), entry_prompt(1)));
  EXPECT_EQ(session.row(entry_row(0)), entry_prompt(0) + "997");
  session.type("1 1 1 1 1 25\r");  // a puzzle without a solution
  ASSERT_TRUE(session.wait_row(kFirstReportRow, total_line(0)));
  expect_clean_exit(session);
}

// Input from a pipe, output to the console: the numbers read are written
// after their prompts and the first report waits. (Its key cannot be typed
// here: wine's console reads the terminal through standard input, so with
// that a pipe, only Ctrl-C reaches the program, as a signal.)
TEST(WineConsole, NumbersFromAPipeWrittenAfterTheirPrompts) {
  SKIP_WITHOUT_WINDOWS_BUILD();
  PtyOptions options;
  options.stdin_bytes = "523 3 7 2 9 4 75\n";
  PtySession session(options);
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  EXPECT_EQ(session.row(entry_row(0)), entry_prompt(0) + "523");
  EXPECT_EQ(session.row(entry_row(6)), entry_prompt(6) + "75");
  session.settle();
  EXPECT_EQ(session.row(report_row(1)), "") << "the first report waits\n" << session.dump();
  session.type("\x03");
  ASSERT_TRUE(session.wait_exit()) << "still running after Ctrl-C\n" << session.dump();
}

// Output to a file, the entry typed at the console: the console shows the
// entry, nothing waits, and the file holds what the POSIX program writes for
// the same lines.
TEST(WineConsole, OutputToAFileTheEntryOnTheConsole) {
  SKIP_WITHOUT_WINDOWS_BUILD();
  char path[] = "/tmp/velundra-wine-out-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  PtyOptions options;
  options.stdout_path = path;
  PtySession session(options);
  ASSERT_TRUE(session.wait_row(4, kTargetPrompt));
  EXPECT_EQ(session.row(1), kBannerTitle);
  ASSERT_TRUE(wine_reads_keys(session)) << session.dump();
  ASSERT_TRUE(answer_range(session, kTypical, 0, 6));
  expect_clean_exit(session, "it must not wait for keys");
  EXPECT_EQ(session.row(11), entry_prompt(6) + "75");
  EXPECT_EQ(session.row(kClosingRow1), kClosingLine1);
  EXPECT_EQ(session.bells(), 0);

  std::ifstream file(path, std::ios::binary);
  const std::string out((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::remove(path);
  const std::string expected = posix_output("523\n3\n7\n2\n9\n4\n75\n", "");
  EXPECT_TRUE(out == expected) << "Windows:\n" << out << "\nPOSIX:\n" << expected;
}

TEST(WineConsole, CtrlCEndsTheRun) {
  SKIP_WITHOUT_WINDOWS_BUILD();
  PtySession session;
  ASSERT_TRUE(wine_reads_keys(session)) << session.dump();
  ASSERT_TRUE(reach_first_report(session));
  session.type("\x03");
  const auto status = session.wait_exit();
  // Its status is the console's business: wine's default handler ends the
  // program with 0, Windows' with STATUS_CONTROL_C_EXIT.
  ASSERT_TRUE(status) << "still running after Ctrl-C\n" << session.dump();
  EXPECT_EQ(session.row(report_row(1)), "") << "no report and no total after Ctrl-C\n"
                                            << session.dump();
}

// Ctrl-C while a line is typed: what the shell writes next starts a row of
// its own, as after a POSIX program it ended.
TEST(WineConsole, CtrlCInTheEntryLeavesTheShellANewRow) {
  SKIP_WITHOUT_WINDOWS_BUILD();
  PtySession session;
  ASSERT_TRUE(wine_reads_keys(session)) << session.dump();
  ASSERT_TRUE(session.wait_row(entry_row(0), entry_prompt(0)));
  session.type("52");
  ASSERT_TRUE(session.wait_row(entry_row(0), entry_prompt(0) + "52"));
  session.type("\x03");
  ASSERT_TRUE(session.wait_exit()) << "still running after Ctrl-C\n" << session.dump();
  session.shell_writes("$ ");
  session.settle();
  EXPECT_EQ(session.row(entry_row(0)), entry_prompt(0) + "52") << session.dump();
  EXPECT_EQ(session.row(entry_row(0) + 1), "$") << session.dump();
}

}  // namespace
}  // namespace velundra::e2e
