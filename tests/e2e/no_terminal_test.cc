// The program without a terminal: no controlling terminal, standard streams
// on pipes, files or devices. Nothing waits, nothing is drawn on a screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/pipe_runner.h"
#include "e2e/program_texts.h"
#include "support/param_name.h"

namespace velundra::e2e {
namespace {

using testing::PrintTo;

// A run that must end by itself and succeed. A failure is recorded, and the
// output is still given for the checks that follow.
PipeResult finished_run(const PipeRun& run, const char* why = "") {
  PipeResult result = run_without_terminal(run);
  if (!result.status) {
    ADD_FAILURE() << "still running when the guard ran out; " << why;
  } else {
    EXPECT_TRUE(result.status->success()) << result.status->describe() << "\n" << result.err;
  }
  return result;
}

// No control sequence, no click, no carriage return: only text and line
// breaks.
::testing::AssertionResult plain_text(const std::string& out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    if ((c < 0x20 && c != '\n') || c == 0x7f)
      return ::testing::AssertionFailure() << "control byte " << int{c} << " at " << i
                                           << " in: " << out.substr(i < 40 ? 0 : i - 40, 80);
  }
  return ::testing::AssertionSuccess();
}

std::string as_input_lines(const Puzzle& puzzle, int count) {
  std::string input;
  for (int k = 0; k < count; ++k) input += std::to_string(puzzle[k]) + "\n";
  return input;
}

struct StreamCase {
  const char* name;
  Stream in;
  Stream out;
};

class WithoutTerminal : public ::testing::TestWithParam<StreamCase> {};

TEST_P(WithoutTerminal, EveryReportNoControlSequencesNoWait) {
  PipeRun run;
  run.input = as_input_lines(kTypical, 7);
  run.stdin_kind = GetParam().in;
  run.stdout_kind = GetParam().out;
  const PipeResult result = finished_run(run, "it must not wait for keys");
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(plain_text(result.out));

  const std::vector<std::string> lines = split_lines(result.out);
  ASSERT_GE(lines.size(), 3u) << result.out;
  EXPECT_EQ(lines[0], kBannerTitle);
  EXPECT_TRUE(lines[1].ends_with(kBetaMarker)) << lines[1];
  EXPECT_EQ(lines[2], kBannerFiveSteps);
  // A record of the puzzle: each prompt with the value it took, one line each.
  for (int k = 0; k <= 6; ++k)
    EXPECT_EQ(lines.at(3 + k), entry_prompt(k) + std::to_string(kTypical[k]))
        << result.out.substr(0, 2000);
  EXPECT_NE(std::find(lines.begin(), lines.end(), kClosingLine1), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), kClosingLine2), lines.end());
  EXPECT_EQ(reports_in(lines), report_lines(kTypical));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), total_line(kTypicalReports));
}

INSTANTIATE_TEST_SUITE_P(Streams, WithoutTerminal,
                         ::testing::Values(StreamCase{"Pipes", Stream::kPipe, Stream::kPipe},
                                           StreamCase{"Files", Stream::kFile, Stream::kFile},
                                           StreamCase{"PipeToFile", Stream::kPipe, Stream::kFile},
                                           StreamCase{"FileToPipe", Stream::kFile, Stream::kPipe}),
                         testing::ParamName());

TEST(WithoutTerminalRuns, AllNumbersOnOneLine) {
  PipeRun run;
  run.input = "352 3 5 7 2 8 75\n";
  const PipeResult result = finished_run(run);
  const std::vector<std::string> lines = split_lines(result.out);
  const std::vector<std::string> reports = reports_in(lines);
  ASSERT_EQ(reports.size(), 104u) << result.out.substr(0, 2000);
  EXPECT_EQ(reports[0], "komb.:5659, (+)islem: 75+5=80 80*3=240 7*2=14 14*8=112 112+240=352 ");
  EXPECT_EQ(reports, report_lines({352, 3, 5, 7, 2, 8, 75}));
  EXPECT_EQ(lines.back(), total_line(104));
}

// Input written oddly still gives the typical puzzle, and every report of it.
TEST(WithoutTerminalRuns, OddInputStillSolvesThePuzzle) {
  const struct {
    const char* what;
    const char* input;
  } cases[] = {
      {"carriage returns are white space", "523\r\n3\r\n7\r\n2\r\n9\r\n4\r\n75\r\n"},
      {"garbage after an out-of-range entry does not repeat without end",
       "5000\nabc\n+\n523\n3 7 2 9 4 75\n"},
  };
  for (const auto& c : cases) {
    PipeRun run;
    run.input = c.input;
    const PipeResult result = finished_run(run, c.what);
    EXPECT_EQ(reports_in(split_lines(result.out)), report_lines(kTypical)) << c.what;
  }
}

TEST(WithoutTerminalRuns, NoSolutionTotalZero) {
  PipeRun run;
  run.input = "997\n1\n1\n1\n1\n1\n25\n";
  const PipeResult result = finished_run(run);
  const std::vector<std::string> lines = split_lines(result.out);
  EXPECT_TRUE(reports_in(lines).empty());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), total_line(0));
}

TEST(WithoutTerminalRuns, TotalCountsEveryReportPastSixteenBits) {
  PipeRun run;
  run.input = "100 1 1 1 1 1 100\n";
  const PipeResult result = finished_run(run);
  const std::vector<std::string> lines = split_lines(result.out);
  const std::vector<std::string> reports = reports_in(lines);
  EXPECT_EQ(reports.size(), 110010u);
  ASSERT_FALSE(reports.empty());
  EXPECT_TRUE(reports.back().starts_with("komb.:656100, (*)islem: ")) << reports.back();
  EXPECT_EQ(lines.back(), total_line(static_cast<long>(reports.size())));
}

// The values the output shows as drawn, by number (0 target, 1 to 5 digits,
// 6 the sixth); -1 where none was drawn.
Puzzle drawn_values(const std::vector<std::string>& lines) {
  Puzzle drawn;
  drawn.fill(-1);
  for (const std::string& line : lines) {
    if (const auto value = number_after(line, kDrawnTarget)) drawn[0] = *value;
    for (int j = 1; j <= 5; ++j)
      if (const auto value = number_after(line, drawn_digit(j))) drawn[j] = *value;
    if (const auto value = number_after(line, kDrawnSixth)) drawn[6] = *value;
  }
  return drawn;
}

// Input ends after `given` numbers: the rest are drawn, in range, and the
// run over the puzzle so made is complete and right.
class InputEndsAfter : public ::testing::TestWithParam<int> {};

TEST_P(InputEndsAfter, RestDrawnEveryReportOfThatPuzzle) {
  const int given = GetParam();
  PipeRun run;
  run.input = as_input_lines(kTypical, given);
  run.stdin_kind = given == 0 ? Stream::kDevNull : Stream::kPipe;
  const PipeResult result = finished_run(run, "it must not wait");
  EXPECT_TRUE(plain_text(result.out));
  const std::vector<std::string> lines = split_lines(result.out);
  const Puzzle drawn = drawn_values(lines);
  Puzzle puzzle = kTypical;
  for (int k = 0; k <= 6; ++k) {
    if (k < given) {
      EXPECT_EQ(drawn[k], -1) << "number " << k << " was given";
      continue;
    }
    const Range range = entry_range(k);
    ASSERT_GE(drawn[k], range.low) << "number " << k << " drawn\n" << result.out.substr(0, 2000);
    ASSERT_LE(drawn[k], range.high) << "number " << k;
    puzzle[k] = drawn[k];
  }
  EXPECT_EQ(drawn[6] % 25, 0) << drawn[6];
  const std::vector<std::string> expected = report_lines(puzzle);
  // Puzzles whose drawn run is too long to compare quickly are counted only.
  const std::vector<std::string> reports = reports_in(lines);
  EXPECT_EQ(reports.size(), expected.size());
  if (expected.size() < 5000) {
    EXPECT_EQ(reports, expected);
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), total_line(static_cast<long>(expected.size())));
}

INSTANTIATE_TEST_SUITE_P(Given, InputEndsAfter, ::testing::Range(0, 7),
                         [](const auto& info) { return "Numbers" + std::to_string(info.param); });

TEST(WithoutTerminalRuns, OutOfRangeThenEndOfInputDrawsIt) {
  PipeRun run;
  run.input = "523\n3\n7\n2\n9\n4\n500\n";
  const PipeResult result = finished_run(run, "the prompt must not repeat without end");
  const Puzzle drawn = drawn_values(split_lines(result.out));
  EXPECT_TRUE(drawn[6] == 25 || drawn[6] == 50 || drawn[6] == 75) << drawn[6];
}

TEST(WithoutTerminalRuns, GarbageRightAfterANumberIsTheNextPromptsNoNumber) {
  // 523 ends at the x; the x and the rest of its line are no number for the
  // first digit, which is drawn; the lines after answer digits 2 to 5 and the
  // sixth.
  PipeRun run;
  run.input = "523x 8\n7\n2\n9\n4\n75\n";
  const PipeResult result = finished_run(run);
  const std::vector<std::string> lines = split_lines(result.out);
  const Puzzle drawn = drawn_values(lines);
  ASSERT_GE(drawn[1], 1) << result.out.substr(0, 2000);
  ASSERT_LE(drawn[1], 9);
  Puzzle puzzle = kTypical;
  puzzle[1] = drawn[1];
  EXPECT_EQ(reports_in(lines), report_lines(puzzle));
}

// Output that cannot be written ends the run, never as a silent success.
TEST(OutputFailure, PipeClosedEarlyEndsPromptly) {
  PipeRun run;
  // 110,010 reports: far more output than a pipe holds.
  run.input = "100 1 1 1 1 1 100\n";
  run.close_stdout_after = 4096;
  const PipeResult result = run_without_terminal(run);
  ASSERT_TRUE(result.status) << "still writing into a closed pipe";
  EXPECT_FALSE(result.status->success()) << result.status->describe();
}

class FullDevice : public ::testing::TestWithParam<const char*> {};

TEST_P(FullDevice, NonZeroStatusAndOneLineOnStderr) {
  PipeRun run;
  run.input = GetParam();
  run.stdout_kind = Stream::kDevFull;
  const PipeResult result = run_without_terminal(run);
  ASSERT_TRUE(result.status);
  EXPECT_TRUE(result.status->exited) << result.status->describe();
  EXPECT_NE(result.status->code, 0) << result.status->describe();
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_TRUE(result.err.ends_with("\n")) << result.err;
  EXPECT_GT(result.err.size(), 1u) << "the line says what went wrong";
}

INSTANTIATE_TEST_SUITE_P(Inputs, FullDevice,
                         ::testing::Values("523 3 7 2 9 4 75\n", "997 1 1 1 1 1 25\n",
                                           "100 1 1 1 1 1 100\n"));

// A file that fills up (a file size limit, as ulimit -f sets it, SIGXFSZ
// ignored: the write fails with EFBIG, as ENOSPC on a full disk) ends on its
// last whole line: what the file holds is the run's output up to a line
// break, whatever the fill level, and the run fails saying why.
TEST(OutputFailure, AFullFileEndsOnItsLastWholeLine) {
  PipeRun whole;
  whole.arguments = {"100", "1", "1", "1", "1", "1", "100"};
  const PipeResult all = run_without_terminal(whole);
  ASSERT_TRUE(all.status && all.status->success());
  for (const std::size_t limit : {std::size_t{1}, std::size_t{100}, std::size_t{4097},
                                  std::size_t{65536 + 77}, std::size_t{1000003}}) {
    SCOPED_TRACE(::testing::Message() << "at most " << limit << " bytes");
    PipeRun run = whole;
    run.stdout_kind = Stream::kFile;
    run.file_size_limit = limit;
    run.ignored_signals = {SIGXFSZ};
    const PipeResult result = run_without_terminal(run);
    ASSERT_TRUE(result.status);
    EXPECT_EQ(result.status->code, 1) << result.status->describe();
    EXPECT_EQ(result.err, std::string("velundra: cannot write standard output: ") +
                              std::strerror(EFBIG) + "\n");
    ASSERT_LE(result.out.size(), limit);
    EXPECT_TRUE(result.out.empty() || result.out.ends_with("\n"))
        << result.out.substr(result.out.size() > 80 ? result.out.size() - 80 : 0);
    EXPECT_EQ(all.out.substr(0, result.out.size()), result.out);
    // No more than the last line is given up.
    EXPECT_EQ(all.out.find('\n', result.out.size()) + 1 > limit, true);
  }
}

}  // namespace
}  // namespace velundra::e2e
