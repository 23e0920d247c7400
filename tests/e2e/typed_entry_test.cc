// The entry as a person types it at a terminal: lines echoed when a read
// takes them, edited with the terminal's own keys; runs whose output does not
// reach the terminal; the screen drawn again after a stop.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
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

// Builds "523\r3\r7\r2\r9\r4\r75\r". Enter sends a carriage return from a keyboard, so the lines
// end in \r and not in \n.
std::string typical_lines() {
  std::string lines;
  for (const long v : kTypical) lines += std::to_string(v) + "\r";
  return lines;
}

// Every entry row as the typical puzzle typed value by value leaves it.
void expect_typical_entry_rows(const PtySession& session) {
  // The target stands on row 4 and the six numbers on rows 6 to 11, so entry_row must be asked for
  // the row; adding k to the first row would be off by one from k = 1 on.
  for (int k = 0; k <= 6; ++k)
    EXPECT_EQ(session.row(entry_row(k)), entered(k, std::to_string(kTypical[k]))) << "number " << k;
  // Row 5 separates the target from the first number. Text there would mean that an echo or a line
  // break went astray.
  EXPECT_EQ(session.row(5), "");
  EXPECT_EQ(session.row(kClosingRow1), kClosingLine1);
  EXPECT_EQ(session.row(kClosingRow2), kClosingLine2);
}

// The lines are sent in one burst, so several are already waiting when the first prompt is drawn.
// Each must still be echoed beside its own prompt, not where the cursor happened to be when the
// bytes arrived.
TEST(TypedAhead, SevenPastedLinesEachShownOnItsPromptsRow) {
  PtySession session;
  session.type(typical_lines());  // before the program has drawn anything
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  expect_typical_entry_rows(session);
  // The click follows the report line; the line may show a moment before it.
  session.wait_for([&] { return session.bells() >= 1; });
  // The wait above ends at one click or more and its result is not checked, so this comparison is
  // what fails on a missing or a doubled click.
  EXPECT_EQ(session.bells(), 1);
  // Esc at the first report ends the run with one report shown, so the total takes the row right
  // after it and counts 1.
  session.type(kEsc);
  ASSERT_TRUE(session.wait_row(report_row(1), esc_total_line(1)));
}

// The first report appears by itself and then waits. The x already typed brings the second and the
// y the third, on report_row(2); after that no key is left and the run waits again.
TEST(TypedAhead, KeysAfterTheLastNumberAnswerTheReports) {
  PtySession session;
  session.type(typical_lines() + "xy");
  ASSERT_TRUE(session.wait_row_starting(report_row(2), "komb.:")) << session.dump();
  // A row that should stay empty cannot be waited for, so the output has to come to rest before
  // the check means anything.
  session.settle();
  EXPECT_EQ(session.row(report_row(3)), "") << "two keys typed ahead answer two reports\n"
                                            << session.dump();
  session.type(kEsc);
  ASSERT_TRUE(session.wait_row(report_row(3), esc_total_line(3)));
}

// Keys typed at the target's prompt that must leave 523 on its row and in
// the puzzle.
struct EditCase {
  // Becomes part of the test's name through ParamName.
  const char* name;
  // Holds no Enter: the keys make up one line, and answer() completes it.
  std::string typed;
  // The text expected after the prompt, which can differ from the number read: a leading tab is
  // shown as one blank, giving " 523".
  std::string shown;
};

class LineEditing : public ::testing::TestWithParam<EditCase> {};

// Checks the two results of editing separately: row 4 shows what the echo left, and the first
// report shows which value the program took. An edit that changed one without the other would fail
// here.
TEST_P(LineEditing, TheLineAsEditedIsShownAndRead) {
  const EditCase& c = GetParam();
  PtySession session;
  ASSERT_TRUE(answer(session, 0, c.typed));
  ASSERT_TRUE(answer_range(session, kTypical, 1, 6));
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  EXPECT_EQ(session.row(4), entered(0, c.shown)) << session.dump();
  EXPECT_EQ(session.row(5), "");
  session.type(kEsc);
  ASSERT_TRUE(session.wait_row(report_row(1), esc_total_line(1)));
}

INSTANTIATE_TEST_SUITE_P(Keys, LineEditing,
                         ::testing::Values(EditCase{"Erase",
                                                    "5244\x7f\x7f"
                                                    "3",
                                                    "523"},
                                           EditCase{"Backspace",
                                                    "529\b"
                                                    "3",
                                                    "523"},
                                           EditCase{"Kill",
                                                    "999\x15"
                                                    "523",
                                                    "523"},
                                           EditCase{"WordErase",
                                                    "9 99\x17\x17"
                                                    "523",
                                                    "523"},
                                           EditCase{"CursorKeysIgnored",
                                                    "5\x1b[D2\x1b[C\x1b[A"
                                                    "3",
                                                    "523"},
                                           EditCase{"FunctionAndHomeKeysIgnored",
                                                    "\x1b[15~\x1bOP"
                                                    "52\x1b[H"
                                                    "3",
                                                    "523"},
                                           EditCase{"TabIsABlank", "\t523", " 523"},
                                           EditCase{"TurkishLetterErased",
                                                    "\xc5\x9f\x7f"
                                                    "523",
                                                    "523"},
                                           // Two columns each, taken back whole: no
                                           // blank is left where one stood.
                                           EditCase{"LastEmoticonErased",
                                                    "5\xf0\x9f\x99\x8f\x7f"
                                                    "23",
                                                    "523"},
                                           EditCase{"SupplementalEmojiErased",
                                                    "5\xf0\x9f\xa4\x94\x7f"
                                                    "23",
                                                    "523"},
                                           EditCase{"LastHangulSyllableErased",
                                                    "5\xed\x9e\xa3\x7f"
                                                    "23",
                                                    "523"},
                                           EditCase{"LastFullwidthFormErased",
                                                    "5\xef\xbd\xa0\x7f"
                                                    "23",
                                                    "523"},
                                           EditCase{"KatakanaErased",
                                                    "5\xe3\x82\xa2\x7f"
                                                    "23",
                                                    "523"},
                                           // U+FE0F, a variation selector: no column,
                                           // no part of the line.
                                           EditCase{"VariationSelectorLeftOut",
                                                    "52\xef\xb8\x8f"
                                                    "3",
                                                    "523"},
                                           // Emoji beyond the emoticons' block, each
                                           // two columns taken back whole.
                                           EditCase{"FourRocketsErased",
                                                    "5\xf0\x9f\x9a\x80\xf0\x9f\x9a\x80"
                                                    "\xf0\x9f\x9a\x80\xf0\x9f\x9a\x80"
                                                    "\x7f\x7f\x7f\x7f"
                                                    "23",
                                                    "523"},
                                           EditCase{"CheckMarkAndWatchErased",
                                                    "5\xe2\x9c\x85\xe2\x8c\x9a\x7f\x7f"
                                                    "23",
                                                    "523"}),
                         testing::ParamName());

// E0 82 A7 is an overlong form of U+00A7: no character, so nothing of it may
// reach the screen or the line.
TEST(LineEditing, AnOverlongFormIsNotEchoed) {
  // A plain TEST can share the name LineEditing with the parameterized fixture because that one is
  // registered under its prefix, as Keys/LineEditing.
  PtySession session;
  ASSERT_TRUE(session.wait_row(4, kTargetPrompt));
  // Taken after the prompt has appeared, so that the banner and the prompt do not count as output
  // caused by the three bytes.
  const std::size_t mark = session.mark();
  session.type("\xe0\x82\xa7");
  session.settle();
  // Looks at the raw output and not at the row, so that even bytes which leave no visible trace on
  // the screen are caught.
  EXPECT_EQ(session.output_since(mark), "") << "nothing echoed";
  session.type("523\r");
  // The next prompt shows that the target was accepted, so the stray bytes did not spoil the line
  // that followed them.
  ASSERT_TRUE(session.wait_row(6, digit_prompt(1)));
  EXPECT_EQ(session.row(4), entered(0, "523")) << session.dump();
  ASSERT_TRUE(answer_range(session, kTypical, 1, 6));
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  session.type(kEsc);
  ASSERT_TRUE(session.wait_exit()) << session.dump();
}

// The cursor key is dropped and does not move within the line, so 4, Left, 3 reads as 43 and not
// as 34.
TEST(LineEditing, LeftWhileCorrectingTheSixthTakesFortyThreeWithoutADraw) {
  PtySession session;
  ASSERT_TRUE(answer_range(session, kTypical, 0, 5));
  ASSERT_TRUE(answer(session, 6,
                     "4\x1b[D"
                     "3"));
  ASSERT_TRUE(session.wait_row(kClosingRow2, kClosingLine2));
  EXPECT_EQ(session.row(11), entered(6, "43"));
  EXPECT_EQ(session.row(kClosingRow1), kClosingLine1);
  const RunEnd end = end_run(session);
  ASSERT_TRUE(end.status) << session.dump();
  // Each report clicks once and a drawn number would add a click, so equal counts show that 43 was
  // kept as typed. The number of reports comes from the run itself, since this is not the typical
  // puzzle.
  EXPECT_EQ(session.bells(), end.reports) << "no click: nothing was drawn";
}

// End of input on the first line, empty or of blanks only: nothing more can
// come, and the whole puzzle is drawn.
struct EndOfInputCase {
  const char* name;
  std::string before;  // typed before the Ctrl-D
};

class EndOfInput : public ::testing::TestWithParam<EndOfInputCase> {};

// Drawn values differ from run to run, so the test asks only whether each row holds one. For the
// same reason end_run brings the run to its end without a known number of reports.
TEST_P(EndOfInput, OnTheFirstLineDrawsThePuzzle) {
  PtySession session;
  ASSERT_TRUE(session.wait_row(4, kTargetPrompt));
  // No Enter is sent: the end-of-input key alone has to finish the line, also when blanks stand
  // before it.
  session.type(GetParam().before + kEndOfInput);
  ASSERT_TRUE(session.wait_row(kClosingRow2, kClosingLine2));
  EXPECT_TRUE(drawn_value(session, 0)) << session.dump();
  for (int k = 1; k <= 6; ++k) EXPECT_TRUE(drawn_value(session, k)) << k << session.dump();
  const RunEnd end = end_run(session);
  expect_clean_exit(end.status, session);
}

// The tab case makes sure that a tab counts as a blank here and does not turn the line into a
// wrong entry.
INSTANTIATE_TEST_SUITE_P(Lines, EndOfInput,
                         ::testing::Values(EndOfInputCase{"Empty", ""},
                                           EndOfInputCase{"Blanks", "  "},
                                           EndOfInputCase{"TabAndBlank", "\t "}),
                         testing::ParamName());

// Lines of a file, one per line, trailing line break dropped.
std::vector<std::string> lines_of_file(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  // A last line without a line break is still included, and a file that cannot be opened gives an
  // empty vector, so callers must check before using back().
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Owns a file in /tmp for the length of a test. Declare it before the PtySession that writes to
// it: locals are destroyed in reverse order, so the file then outlives the session. Do not copy
// it, since each copy would remove the same path.
class TempFile {
 public:
  TempFile() {
    // mkstemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/velundra-e2e-XXXXXX";
    const int fd = mkstemp(name);
    // Only the name is needed; the output is later opened by path.
    if (fd >= 0) close(fd);
    path_ = name;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Compares beginnings only, so "komb.:" counts reports whatever their numbers, and a prompt with
// its value matches even if the line goes on.
std::size_t count_starting(const std::vector<std::string>& lines, std::string_view prefix) {
  std::size_t n = 0;
  for (const std::string& line : lines) n += line.starts_with(prefix) ? 1 : 0;
  return n;
}

TEST(OutputElsewhere, ToAFileTheEntryIsOnTheScreenAndNothingWaits) {
  TempFile out;
  PtyOptions options;
  options.stdout_path = out.path();
  PtySession session(options);
  ASSERT_TRUE(session.wait_row(4, kTargetPrompt));
  EXPECT_EQ(session.row(1), kBannerTitle);
  // Checked in the middle of the run, while a prompt is waiting: with the output in a file the
  // entry must leave the terminal's modes as they were, not merely restore them at the end.
  expect_modes_as_found(session, "the terminal is not touched");
  ASSERT_TRUE(answer_range(session, kTypical, 0, 6));
  // No key is sent after the seven numbers, so a report that waited for one would keep the run
  // from ending.
  expect_clean_exit(session, "it must not wait for keys");
  EXPECT_EQ(session.row(11), entered(6, "75"));
  EXPECT_EQ(session.row(kClosingRow1), kClosingLine1);
  EXPECT_EQ(session.bells(), 0);
  expect_modes_as_found(session);

  const std::vector<std::string> lines = lines_of_file(out.path());
  // With nothing to wait for, the complete set of reports reaches the file, unlike the runs that
  // are cut short with Esc.
  EXPECT_EQ(count_starting(lines, "komb.:"), static_cast<std::size_t>(kTypicalReports));
  // Has to stop the test, because back() on an empty vector is undefined.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), total_line(kTypicalReports));
  // The transcript reads as the record of the puzzle: each prompt with its value.
  EXPECT_EQ(count_starting(lines, entered(0, "523")), 1U);
  EXPECT_EQ(count_starting(lines, entered(6, "75")), 1U);
}

// Three arguments fill the target and the first two numbers, so the first prompt left waiting is
// that of the third, on row 8. The values given must appear both on the terminal and in the file,
// as if they had been typed.
TEST(OutputElsewhere, ToAFileNumbersFromTheCommandLineAreShownOnTheTerminal) {
  TempFile out;
  PtyOptions options;
  options.arguments = {"523", "3", "7"};
  options.stdout_path = out.path();
  PtySession session(options);
  ASSERT_TRUE(session.wait_row(8, digit_prompt(3)));
  EXPECT_EQ(session.row(4), entered(0, "523")) << session.dump();
  EXPECT_EQ(session.row(6), entered(1, "3")) << session.dump();
  EXPECT_EQ(session.row(7), entered(2, "7")) << session.dump();
  ASSERT_TRUE(answer_range(session, kTypical, 3, 6));
  expect_clean_exit(session);
  EXPECT_EQ(session.row(8), entered(3, "2"));
  EXPECT_EQ(session.row(11), entered(6, "75"));
  const std::vector<std::string> lines = lines_of_file(out.path());
  EXPECT_EQ(count_starting(lines, entered(1, "3")), 1U);
  EXPECT_EQ(count_starting(lines, "komb.:"), static_cast<std::size_t>(kTypicalReports));
}

// With neither input nor output on the terminal, the transcript must stay empty and the modes
// unchanged.
TEST(OutputElsewhere, FromAPipeIntoAPipeTheTerminalIsLeftAlone) {
  TempFile out;
  PtyOptions options;
  options.stdin_bytes = "523 3 7 2 9 4 75\n";
  options.stdout_path = out.path();
  PtySession session(options);
  expect_clean_exit(session);
  EXPECT_EQ(session.transcript(), "") << "nothing on the terminal";
  expect_modes_as_found(session);
  // A reader that takes the terminal afterwards finds what is typed there.
  session.type("q\r");
  char typed[8] = {};
  // The terminal itself turns the carriage return into "\n", which it does only while its ordinary
  // input modes are in force. Getting "q" as well shows that the program did not consume what was
  // typed.
  EXPECT_EQ(std::string(typed, static_cast<std::size_t>(session.read_typed(typed, sizeof typed))),
            "q\n");
  const std::vector<std::string> lines = lines_of_file(out.path());
  EXPECT_EQ(count_starting(lines, "komb.:"), static_cast<std::size_t>(kTypicalReports));
  EXPECT_EQ(count_starting(lines, entered(3, "2")), 1U);
}

// The second line carries five numbers, and each must be shown at its own prompt although they
// arrived together. Esc is then typed at the terminal and still works, though standard input is
// not the terminal.
TEST(InputFromAFile, NumbersShownAfterTheirPromptsOnTheScreen) {
  PtyOptions options;
  options.stdin_bytes = "523\n3 7 2 9 4\n+75\n";
  PtySession session(options);
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  // Stops at 5 because the last number is echoed as "+75", which std::to_string(75) would not
  // match.
  for (int k = 0; k <= 5; ++k)
    EXPECT_EQ(session.row(entry_row(k)), entered(k, std::to_string(kTypical[k]))) << k;
  EXPECT_EQ(session.row(11), entered(6, "+75")) << "as written";
  EXPECT_EQ(session.row(kClosingRow1), kClosingLine1);
  session.type(kEsc);
  ASSERT_TRUE(session.wait_row(report_row(1), esc_total_line(1)));
}

// A numbers file with a title, a screen clear and their 8-bit forms in it:
// what is shown of it is printable, and the terminal does none of it.
TEST(InputFromAFile, ControlBytesAndSequencesNeverReachTheTerminal) {
  PtyOptions options;
  // The 101 is refused first on purpose: a line that is no number keeps the value the entry
  // already has, and a fresh entry has 0, which means a drawn number. After 101 the junk line is
  // refused too, and 75 is taken.
  options.stdin_bytes =
      "523\n3 7 2 9 4\n101\n"
      "\x1b]0;t1\x07\x1b[2J\x1b"
      "c\x9b"
      "2J\x9d"
      "0;t\x9c\x0e\n"
      "75\n";
  PtySession session(options);
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  const std::string& shown = session.transcript();
  EXPECT_NE(shown.find("?]0;t1??[2J?c?2J?0;t??"), std::string::npos)
      << "the line thrown away is shown";
  std::size_t clears = 0;
  for (std::size_t at = shown.find("\x1b[2J"); at != std::string::npos;
       at = shown.find("\x1b[2J", at + 1))
    ++clears;
  EXPECT_EQ(clears, 1U) << "only the program's own clear at the start";
  // None of these belongs to the program's own output, so a single occurrence must have come from
  // the input. PrintToString escapes the transcript, so a failure message does not send the
  // sequences to the terminal of whoever runs the test.
  for (const std::string_view sequence : {"\x1b]",
                                          "\x1b"
                                          "c",
                                          "\x0e"})
    EXPECT_EQ(shown.find(sequence), std::string::npos) << ::testing::PrintToString(shown);
  // Searches single bytes, not characters. A letter whose UTF-8 form contains one of them, such as
  // Ü (C3 9C), would fail this check if the program came to show it here.
  EXPECT_EQ(shown.find_first_of("\x9b\x9c\x9d"), std::string::npos)
      << ::testing::PrintToString(shown);
  // A clear or a reset carried out by the terminal would have wiped the banner.
  EXPECT_EQ(session.row(1), kBannerTitle);
  EXPECT_EQ(session.row(11), entered(6, "75"));
  session.type(kEsc);
  ASSERT_TRUE(session.wait_exit()) << session.dump();
}

// Without control sequences there are no fixed rows to rely on, so the prompts and reports are
// looked for in the transcript.
TEST(DumbTerminal, NoControlSequencesStillWaitsForKeys) {
  PtyOptions options;
  options.environment = {"TERM=dumb"};
  PtySession session(options);
  ASSERT_TRUE(session.wait_for([&] {
    return session.transcript().find(kTargetPrompt) != std::string::npos;
  })) << session.dump();
  session.type(typical_lines());
  ASSERT_TRUE(session.wait_for([&] {
    return session.transcript().find(kTypicalFirstReport) != std::string::npos;
  })) << session.dump();
  session.settle();
  // The report is already out, so a process still alive after the output has come to rest is
  // waiting for its key.
  EXPECT_TRUE(session.running()) << "a report waits for its key";
  session.type(kEsc);
  ASSERT_TRUE(session.wait_exit()) << session.dump();
  // Comes after the exit so that the ending is covered too.
  EXPECT_EQ(session.transcript().find('\x1b'), std::string::npos) << "no control sequence";
}

// A terminal without control sequences of any width, as Emacs' shell buffer
// is: every number can be typed, a line that would reach the row's last
// column going on at the start of the next row.
class DumbTerminalWidth : public ::testing::TestWithParam<int> {};

TEST_P(DumbTerminalWidth, EveryNumberIsTaken) {
  PtyOptions options;
  options.environment = {"TERM=dumb"};
  options.columns = GetParam();
  PtySession session(options);
  for (int k = 0; k <= 6; ++k) {
    const std::string prompt = k == 0 ? kTargetPrompt : entry_prompt(k);
    ASSERT_TRUE(session.wait_for([&] {
      return session.transcript().find(prompt) != std::string::npos;
    })) << "asked for number "
        << k << "\n"
        << session.dump();
    session.type(std::to_string(kTypical[static_cast<std::size_t>(k)]) + "\r");
  }
  ASSERT_TRUE(session.wait_for([&] {
    return session.transcript().find(kTypicalFirstReport) != std::string::npos;
  })) << session.dump();
  session.type(kEsc);
  ASSERT_TRUE(session.wait_exit()) << session.dump();
}

INSTANTIATE_TEST_SUITE_P(Columns, DumbTerminalWidth,
                         ::testing::Values(20, 30, 40, 41, 59, 60, 61, 62, 77),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param);
                         });

// Output into a file at a terminal narrower than the banner: the entry is
// shown there at the terminal's own width, every line whole.
TEST(OutputElsewhere, ANarrowTerminalShowsTheEntryReflowed) {
  TempFile out;
  PtyOptions options;
  options.stdout_path = out.path();
  options.columns = 40;
  PtySession session(options);
  ASSERT_TRUE(session.wait_for([&] { return session.row(6) + session.row(7) == kTargetPrompt; }))
      << session.dump();
  EXPECT_EQ(session.row(4) + session.row(5), kBannerFiveSteps) << session.dump();
  session.type("523 3 7 2 9 4 75\r");
  expect_clean_exit(session);
  EXPECT_EQ(session.row(6) + session.row(7), entered(0, "523")) << session.dump();
}

// Output into a file, the whole entry typed before the program drew anything:
// the terminal's echo of it went with the clear, so each number is written
// after its prompt.
TEST(OutputElsewhere, NumbersTypedAheadAreShownAfterTheirPrompts) {
  TempFile out;
  PtyOptions options;
  options.stdout_path = out.path();
  PtySession session(options);
  session.type("523 3 7 2 9 4 75\r");  // at once: before the first prompt
  expect_clean_exit(session);
  for (int k = 0; k <= 6; ++k)
    EXPECT_EQ(session.row(entry_row(k)),
              entered(k, std::to_string(kTypical[static_cast<std::size_t>(k)])))
        << session.dump();
  EXPECT_EQ(session.row(kClosingRow1), kClosingLine1);
}

// Ctrl-Z, the shell writes over the screen, then fg: the screen comes back as
// it was and the run goes on from where it stood.
TEST(Resume, TheScreenIsDrawnAgainDuringTheEntryAndAtAKeyWait) {
  PtySession session;
  ASSERT_TRUE(answer_range(session, kTypical, 0, 2));
  ASSERT_TRUE(session.wait_row(8, digit_prompt(3)));
  session.type("2");  // half a line
  // The echo must be on the screen before the snapshot, or the later comparison would lack the 2.
  ASSERT_TRUE(session.wait_row(8, entered(3, "2")));
  const std::vector<std::string> during_entry = session.screen();

  session.type("\x1a");  // Ctrl-Z
  // The program must really be stopped before the shell writes, or the two outputs could mix.
  ASSERT_TRUE(session.wait_stopped());
  session.shell_writes("\r\n[1]+  Stopped   velundra\r\n$ fg\r\nvelundra\r\n");
  // Shows that the screen was really disturbed; otherwise the comparison after SIGCONT would
  // succeed without any redraw.
  ASSERT_NE(session.screen(), during_entry);
  session.signal(SIGCONT);
  ASSERT_TRUE(session.wait_for([&] { return session.screen() == during_entry; }));
  // Enter alone completes the line, so the third number is 2 only if the half line typed before
  // the stop was kept.
  session.type("\r");  // the line goes on where it stood
  ASSERT_TRUE(answer_range(session, kTypical, 4, 6));
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  expect_typical_entry_rows(session);

  // The snapshot must be of a finished screen, or the redrawn one might never equal it.
  session.settle();
  const std::vector<std::string> at_key_wait = session.screen();
  session.type("\x1a");
  ASSERT_TRUE(session.wait_stopped());
  // This time the screen is cleared, so the entry rows and the report have to be redrawn as well,
  // not just the current line.
  session.shell_writes("\x1b[2J\x1b[H$ fg\r\n");
  session.signal(SIGCONT);
  ASSERT_TRUE(session.wait_for([&] { return session.screen() == at_key_wait; }));
  // The key must answer the first report, which was waiting before the stop: the second then
  // appears on the next row, with none repeated or skipped.
  session.type("x");
  ASSERT_TRUE(session.wait_row_starting(report_row(1), kTypicalSecondReportStart))
      << session.dump();
  session.type(kEsc);
  ASSERT_TRUE(session.wait_exit()) << session.dump();
  // After two stops and restarts, the modes at the end must still be those from before the program
  // started, not ones picked up along the way.
  expect_modes_as_found(session);
}

}  // namespace
}  // namespace velundra::e2e
