// The command line of the real program: options, numbers typed ahead and
// usage errors, without a terminal and at one.
#include "dialogue/command_line.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/child_setup.h"
#include "e2e/compiled_locale.h"
#include "e2e/entry_steps.h"
#include "e2e/pipe_runner.h"
#include "e2e/program_texts.h"
#include "e2e/pty_harness.h"
#include "e2e/run_checks.h"

namespace velundra::e2e {
namespace {

// The problem comes without its final full stop, since the frame adds one: "unknown option '-x'"
// becomes "velundra: unknown option '-x'. Try 'velundra --help'." and a newline. Tests compare the
// result with the whole of standard error, so a second line or a missing newline fails too.
std::string usage_error(const std::string& problem) {
  return "velundra: " + problem + ". Try 'velundra --help'.\n";
}

// The blank goes in front of a word once something is in the result, so there is none at either
// end, and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

// What standard output must hold.
enum class Out {
  kHelp,     // exactly the help text
  kVersion,  // exactly the version text
  kNothing,  // not a byte
  kRun,      // a whole run over `puzzle`: every report and the total
};

// One command line and all it must lead to. The input is a borrowed pointer, so the string behind
// it has to outlive the table of cases.
struct LineCase {
  std::vector<std::string> arguments;
  const char* input;  // standard input; a usage error must not read it
  Out out;
  // All of standard error, compared whole: an empty string demands that the program wrote nothing
  // there.
  std::string err;
  int status;
  // Last and with a default, so that a row can leave it out; only kRun rows read it. A row whose
  // numbers are not the typical ones must give its own, as the one for 997 does.
  Puzzle puzzle = kTypical;
};

TEST(CommandLineWithoutTerminal, OutputErrorAndStatusOfEachCommandLine) {
  const std::string seven = "523 3 7 2 9 4 75\n";
  const LineCase cases[] = {
      {{"--help"}, "", Out::kHelp, "", 0},
      {{"-h"}, seven.c_str(), Out::kHelp, "", 0},
      {{"--version"}, "", Out::kVersion, "", 0},
      {{"-q", "--help"}, "", Out::kHelp, "", 0},
      {{"--help", "--bogus"}, "", Out::kHelp, "", 0},
      {{}, seven.c_str(), Out::kRun, "", 0},
      {{"-q"}, seven.c_str(), Out::kRun, "", 0},
      {{"--quiet", "523", "3", "7", "2", "9", "4", "75"}, "", Out::kRun, "", 0},
      {{"997", "1", "1", "1", "1", "1", "25"}, "", Out::kRun, "", 0, {997, 1, 1, 1, 1, 1, 25}},
      {{"523", "3"}, "7 2 9 4 75\n", Out::kRun, "", 0},
      {{"--", "+523", "3", "7", "2", "9", "4", "75"}, "", Out::kRun, "", 0},
      {{"-qh"}, "", Out::kHelp, "", 0},
      {{"--hel"}, "", Out::kHelp, "", 0},
      {{"--vers"}, "", Out::kVersion, "", 0},
      {{"--qui", "523", "3", "7", "2", "9", "4", "75"}, "", Out::kRun, "", 0},
      {{"--bogus"}, seven.c_str(), Out::kNothing, usage_error("unknown option '--bogus'"), 2},
      {{"-qx"}, "", Out::kNothing, usage_error("invalid option -- 'x'"), 2},
      {{"--help=yes"}, "", Out::kNothing, usage_error("unknown option '--help=yes'"), 2},
      {{"/?"}, "", Out::kNothing, usage_error("'/?' is not a number"), 2},
      {{"-x"}, "", Out::kNothing, usage_error("invalid option -- 'x'"), 2},
      {{"-q-"}, "", Out::kNothing, usage_error("invalid option -- '-'"), 2},
      {{"--bogus", "--help"}, "", Out::kNothing, usage_error("unknown option '--bogus'"), 2},
      {{"-5"}, "", Out::kNothing, usage_error("invalid option -- '5'"), 2},
      {{"--", "-5"},
       "",
       Out::kNothing,
       usage_error("the target must be 0 or from 100 to 999, not '-5'"),
       2},
      {{"--", "--help"}, "", Out::kNothing, usage_error("'--help' is not a number"), 2},
      // A value's control bytes never reach standard error raw.
      {{"\x1b]0;x\a\x1b[2J"},
       "",
       Out::kNothing,
       usage_error("'\\033]0;x\\a\\033[2J' is not a number"),
       2},
      {{"5000"},
       seven.c_str(),
       Out::kNothing,
       usage_error("the target must be 0 or from 100 to 999, not '5000'"),
       2},
      {{"99"},
       "",
       Out::kNothing,
       usage_error("the target must be 0 or from 100 to 999, not '99'"),
       2},
      {{"523", "10"}, "", Out::kNothing, usage_error("digit 1 must be from 0 to 9, not '10'"), 2},
      {{"523", "3", "7", "2", "9", "4", "20"},
       "",
       Out::kNothing,
       usage_error("the sixth number must be 0 or from 25 to 100, not '20'"),
       2},
      {{"523", "3", "7", "2", "9", "4", "101"},
       "",
       Out::kNothing,
       usage_error("the sixth number must be 0 or from 25 to 100, not '101'"),
       2},
      {{"523", "3", "7", "2", "9", "4", "75", "1"},
       "",
       Out::kNothing,
       usage_error("too many numbers (seven at most): '1'"),
       2},
      {{"523", "three"}, "", Out::kNothing, usage_error("'three' is not a number"), 2},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE("velundra " + joined(c.arguments));
    PipeRun run;
    run.arguments = c.arguments;
    run.input = c.input;
    const PipeResult result = run_without_terminal(run);
    ASSERT_TRUE(result.status) << "still running when the guard ran out";
    EXPECT_TRUE(result.status->exited) << result.status->describe();
    EXPECT_EQ(result.status->code, c.status) << result.err;
    EXPECT_EQ(result.err, c.err);
    switch (c.out) {
      case Out::kHelp:
        EXPECT_EQ(result.out, help_text());
        break;
      case Out::kVersion:
        EXPECT_EQ(result.out, version_text());
        break;
      case Out::kNothing:
        EXPECT_EQ(result.out, "");
        break;
      case Out::kRun: {
        const std::vector<std::string> lines = split_lines(result.out);
        const std::vector<std::string> expected = report_lines(c.puzzle);
        EXPECT_EQ(reports_in(lines), expected);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), total_line(static_cast<long>(expected.size())));
        break;
      }
    }
  }
}

TEST(CommandLineWithoutTerminal, NumbersAsArgumentsRunAsTheSameNumbersOnInput) {
  PipeRun typed;
  typed.input = "523\n3\n7\n2\n9\n4\n75\n";
  PipeRun given;
  given.arguments = {"523", "3", "7", "2", "9", "4", "75"};
  // Input ends at once here, so the run can finish only if the arguments answer every prompt.
  given.stdin_kind = Stream::kDevNull;
  const PipeResult from_input = run_without_terminal(typed);
  const PipeResult from_arguments = run_without_terminal(given);
  ASSERT_TRUE(from_input.status && from_arguments.status);
  EXPECT_TRUE(from_arguments.status->success()) << from_arguments.err;
  EXPECT_EQ(from_arguments.err, "");

  const std::vector<std::string> input_lines = split_lines(from_input.out);
  const std::vector<std::string> argument_lines = split_lines(from_arguments.out);
  EXPECT_EQ(reports_in(argument_lines), reports_in(input_lines));
  // Two runs that both lack reports would be equal as well; the fixed count rules that out.
  EXPECT_EQ(reports_in(argument_lines).size(), static_cast<std::size_t>(kTypicalReports));
  ASSERT_FALSE(argument_lines.empty());
  EXPECT_EQ(argument_lines.back(), input_lines.back());
  // Typed ahead, each number stands after its prompt as the echo shows it.
  for (int k = 0; k <= 6; ++k)
    EXPECT_NE(std::find(argument_lines.begin(), argument_lines.end(),
                        entry_prompt(k) + std::to_string(kTypical[k])),
              argument_lines.end())
        << "number " << k << "\n"
        << from_arguments.out.substr(0, 1500);
}

// A 0 asks the program to draw the number, so the expected reports can't be fixed beforehand: the
// test reads the drawn digit from the output and computes the reports from it.
TEST(CommandLineWithoutTerminal, ZeroAsAnArgumentStillDraws) {
  PipeRun run;
  run.arguments = {"523", "0", "7", "2", "9", "4", "75"};
  const PipeResult result = run_without_terminal(run);
  ASSERT_TRUE(result.status);
  EXPECT_TRUE(result.status->success()) << result.err;
  const std::vector<std::string> lines = split_lines(result.out);
  std::optional<long> drawn;
  // Keeps the first match only; once a digit is found, later lines can't replace it.
  for (const std::string& line : lines)
    if (!drawn) drawn = number_after(line, drawn_digit(1));
  ASSERT_TRUE(drawn) << result.out.substr(0, 1500);
  ASSERT_GE(*drawn, 1);
  ASSERT_LE(*drawn, 9);
  // Index 0 is the target, so index 1 is the first digit, the one given as 0. If 4 was drawn, the
  // reports must be those of 523 4 7 2 9 4 75.
  Puzzle puzzle = kTypical;
  puzzle[1] = *drawn;
  EXPECT_EQ(reports_in(lines), report_lines(puzzle));
}

// --help and --version into an output they cannot write fail as a run that
// cannot write does: status 1, and the system's reason.
TEST(CommandLineWithoutTerminal, HelpThatCannotBeWrittenFails) {
  const struct {
    const char* argument;
    Stream out;
    int error;
  } cases[] = {{"--help", Stream::kDevFull, ENOSPC},
               {"--version", Stream::kDevFull, ENOSPC},
               {"--help", Stream::kClosed, EBADF},
               {"--version", Stream::kClosed, EBADF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.argument << ", " << std::strerror(c.error));
    PipeRun run;
    run.arguments = {c.argument};
    run.stdout_kind = c.out;
    const PipeResult result = run_without_terminal(run);
    ASSERT_TRUE(result.status);
    EXPECT_TRUE(result.status->exited) << result.status->describe();
    EXPECT_EQ(result.status->code, 1);
    EXPECT_EQ(result.err, std::string("velundra: cannot write standard output: ") +
                              std::strerror(c.error) + "\n");
  }
}

// A value is escaped for the charset the locale names, not for the UTF-8
// the messages fall back to: under Latin-1 or ASCII no byte of it above 0x7F
// reaches the terminal raw (0x9B is an 8-bit terminal's CSI, which would
// clear the screen and turn it red here).
TEST(CommandLineWithoutTerminal, AValueIsEscapedForTheCharsetOfTheLocale) {
  const std::string value =
      "\xc3\x9b"
      "2J\xc3\x9b"
      "31m";
  const std::string escaped = usage_error("'\\303\\2332J\\303\\23331m' is not a number");
  const CompiledLocale latin1("en_US", "ISO-8859-1");
  const struct {
    const char* what;
    std::vector<std::string> environment;
    std::string err;
    bool here = true;  // the locale could be made on this system
  } cases[] = {
      {"C.UTF-8", {"LC_ALL=C.UTF-8"}, usage_error("'" + value + "' is not a number")},
      {"C", {"LC_ALL=C", "LANG=C"}, escaped},
      {"no locale at all", {"LC_ALL", "LC_CTYPE", "LANG"}, escaped},
      // Under an emulator the locale is made in the program's byte order, which
      // the launcher's shell cannot read: its warning would join the message.
      {"en_US.ISO-8859-1", latin1.environment(), escaped, latin1.made() && !program_is_emulated()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.here) {
      std::cerr << "localedef cannot make " << c.what << " here: not tried\n";
      continue;
    }
    PipeRun run;
    run.arguments = {value};
    run.environment = c.environment;
    const PipeResult result = run_without_terminal(run);
    ASSERT_TRUE(result.status);
    EXPECT_EQ(result.status->code, CommandLine::kUsageStatus);
    EXPECT_EQ(result.err, c.err);
  }
  // And a format character, which hides or turns the value, under UTF-8.
  PipeRun run;
  run.arguments = {
      "\xe2\x80\xae"
      "523"};
  const PipeResult result = run_without_terminal(run);
  ASSERT_TRUE(result.status);
  EXPECT_EQ(result.err, usage_error("'\\342\\200\\256"
                                    "523' is not a number"));
}

// As every filter ends when its reader has gone away: by SIGPIPE.
TEST(CommandLineWithoutTerminal, HelpIntoAClosedPipeEndsBySigpipe) {
  PipeRun run;
  run.arguments = {"--help"};
  run.stdout_kind = Stream::kBrokenPipe;
  const PipeResult result = run_without_terminal(run);
  ASSERT_TRUE(result.status);
  // Ended by the signal, not exited with some code: a program that ignored SIGPIPE would see a
  // failed write instead and could still print a message.
  EXPECT_TRUE(result.status->signaled) << result.status->describe();
  EXPECT_EQ(result.status->signal, SIGPIPE);
  EXPECT_EQ(result.err, "");
}

// The status tells a script what went wrong even where the message is lost.
TEST(CommandLineWithoutTerminal, UsageErrorIsTwoWhateverBecomesOfItsMessage) {
  // Two ways to lose the message: with kClosed there is no descriptor 2 at all, with kDevFull it
  // is open but each write fails.
  for (const Stream err : {Stream::kClosed, Stream::kDevFull}) {
    PipeRun run;
    run.arguments = {"--bogus"};
    run.stderr_kind = err;
    const PipeResult result = run_without_terminal(run);
    ASSERT_TRUE(result.status);
    EXPECT_TRUE(result.status->exited) << result.status->describe();
    EXPECT_EQ(result.status->code, CommandLine::kUsageStatus)
        << (err == Stream::kClosed ? "2>&-" : "2>/dev/full");
    EXPECT_EQ(result.out, "");
  }
}

#ifdef VELUNDRA_LOCALE_BUILD_DIR
// The help, the notes of --version and the usage errors speak the user's
// language; the puzzle's own texts are the same in every locale.
TEST(CommandLineTranslations, TurkishUnderATurkishLocaleEnglishElsewhere) {
  // Only a probe for whether this machine has the locale, so it is freed at once; the program gets
  // the locale by name through LC_ALL.
  const locale_t turkish_locale = newlocale(LC_ALL_MASK, "tr_TR.UTF-8", nullptr);
  if (turkish_locale == nullptr)
    GTEST_SKIP() << "no tr_TR.UTF-8 locale here (Debian: locales, then locale-gen)";
  freelocale(turkish_locale);
  struct Case {
    std::vector<std::string> arguments;
    const char* english;  // a line of the text in other locales
    const char* turkish;  // the same line under tr_TR.UTF-8
  };
  // Both texts are searched for as parts of the output, so an entry may stop before the end of its
  // line, as the Turkish usage line does.
  const Case cases[] = {
      {{"--help"}, "Usage: velundra [OPTION]... [NUMBER]...", "Kullanım: velundra [SEÇENEK]..."},
      {{"--version"},
       "There is NO WARRANTY, to the extent permitted by law.",
       "Yasaların izin verdiği ölçüde HİÇBİR GARANTİSİ YOKTUR."},
      {{"5000"},
       "velundra: the target must be 0 or from 100 to 999, not '5000'.",
       "velundra: hedef sayı 0 ya da 100 ile 999 arasında olmalı, '5000' değil."},
      {{"--bogus"}, "Try 'velundra --help'.", "Yardım için: 'velundra --help'."},
  };
  const std::string catalogue = std::string("VELUNDRA_LOCALEDIR=") + VELUNDRA_LOCALE_BUILD_DIR;
  for (const Case& c : cases) {
    for (const char* locale : {"tr_TR.UTF-8", "C.UTF-8", "en_US.UTF-8"}) {
      SCOPED_TRACE(std::string(locale) + ": velundra " + joined(c.arguments));
      PipeRun run;
      run.arguments = c.arguments;
      run.environment = {catalogue, std::string("LC_ALL=") + locale};
      const PipeResult result = run_without_terminal(run);
      ASSERT_TRUE(result.status);
      // Help and version go to standard output, usage errors to standard error; joined, one search
      // serves every case.
      const std::string text = result.out + result.err;
      const bool turkish = std::string(locale) == "tr_TR.UTF-8";
      EXPECT_NE(text.find(turkish ? c.turkish : c.english), std::string::npos) << text;
      // The other language's line must be absent as well, or output that printed both would pass.
      EXPECT_EQ(text.find(turkish ? c.english : c.turkish), std::string::npos) << text;
    }
  }
  // Every line of a run, byte for byte, whatever the messages' language.
  std::string transcript;
  for (const char* locale : {"C.UTF-8", "tr_TR.UTF-8"}) {
    PipeRun run;
    run.arguments = {"523", "3", "7", "2", "9", "4", "75"};
    run.environment = {catalogue, std::string("LC_ALL=") + locale};
    const PipeResult result = run_without_terminal(run);
    ASSERT_TRUE(result.status && result.status->success()) << result.err;
    // The first locale, C.UTF-8, supplies the reference and the second is compared with it. The
    // count of reports shows that the reference is a whole run.
    if (transcript.empty()) {
      transcript = result.out;
      EXPECT_EQ(reports_in(split_lines(transcript)).size(),
                static_cast<std::size_t>(kTypicalReports));
    } else {
      EXPECT_EQ(result.out, transcript) << locale;
    }
  }
}
#endif

// At a terminal the numbers stand on their rows as if typed, and --quiet
// leaves out every click.
TEST(CommandLineAtATerminal, QuietNumbersAsArgumentsNoClick) {
  PtyOptions options;
  options.arguments = {"-q", "523", "3", "7", "2", "9", "4", "75"};
  PtySession session(options);
  // The first report comes after the entry, so once it shows, the entry's rows are complete and
  // can be read without waiting.
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  for (int k = 0; k <= 6; ++k)
    EXPECT_EQ(session.row(entry_row(k)), entry_prompt(k) + std::to_string(kTypical[k]));
  // A key brings the next report, so the check for silence covers a report asked for at the
  // keyboard as well as the first one.
  session.type("x");
  ASSERT_TRUE(session.wait_row_starting(report_row(1), kTypicalSecondReportStart))
      << session.dump();
  session.type(kEsc);
  expect_clean_exit(session);
  // Counted after the program has ended, so that a late click is not missed.
  EXPECT_EQ(session.bells(), 0);
}

TEST(CommandLineAtATerminal, SomeNumbersAsArgumentsTheRestTyped) {
  PtyOptions options;
  options.arguments = {"523", "3", "7"};
  PtySession session(options);
  // The arguments answer prompts 0 to 2, the target and two digits; 3 to 6 are left, so 2, 9, 4
  // and 75 are typed here.
  ASSERT_TRUE(answer_range(session, kTypical, 3, 6));
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  for (int k = 0; k <= 6; ++k)
    EXPECT_EQ(session.row(entry_row(k)), entry_prompt(k) + std::to_string(kTypical[k]));
  session.type(kEsc);
  expect_clean_exit(session);
  // No key asked for a second report, so exactly one click is due.
  EXPECT_EQ(session.bells(), 1) << "without --quiet the one report clicks";
}

}  // namespace
}  // namespace velundra::e2e
