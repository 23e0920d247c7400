// The command line as the program reads it: what to do, the options, and
// the numbers checked against the ranges the entry asks for.
#include "dialogue/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/quoting.h"

namespace velundra {
namespace {

using Action = CommandLine::Action;

// Parses with the default syntax. The list holds the arguments alone, without the program's name
// in front; an empty list gives a span of size 0.
CommandLine parse(const std::vector<const char*>& arguments) {
  return parse_command_line(std::span<const char* const>(arguments.data(), arguments.size()));
}

// The whole message under the default syntax: the problem between the program's name and the
// pointer to the help, ended by a line break. Tests compare against it exactly, so a change of
// wording or punctuation shows up.
std::string error_line(const std::string& problem) {
  return "velundra: " + problem + ". Try 'velundra --help'.\n";
}

// A line that must be accepted: `numbers` holds the values expected in the order given, and is
// shorter than seven when the line gives fewer.
struct RunCase {
  const char* what;
  std::vector<const char*> arguments;
  bool quiet;
  std::vector<std::int32_t> numbers;
};

TEST(CommandLineRun, OptionsAndNumbersInRange) {
  // The place of a number decides its range: first the target, then five digits, then the sixth
  // number. A leading dash makes an argument an option, so "-0" can be read as a number only after
  // "--". Options may stand among the numbers without shifting their places: in "523 -q 3" the 3
  // is still digit 1.
  const RunCase cases[] = {
      {"nothing: the dialogue as it is", {}, false, {}},
      {"short quiet", {"-q"}, true, {}},
      {"long quiet, given twice", {"--quiet", "-q"}, true, {}},
      {"all seven numbers",
       {"523", "3", "7", "2", "9", "4", "75"},
       false,
       {523, 3, 7, 2, 9, 4, 75}},
      {"options between and after numbers", {"523", "-q", "3", "--"}, true, {523, 3}},
      {"0 draws, in every place",
       {"0", "0", "0", "0", "0", "0", "0"},
       false,
       {0, 0, 0, 0, 0, 0, 0}},
      {"the edges of every range",
       {"100", "1", "9", "0", "1", "9", "25"},
       false,
       {100, 1, 9, 0, 1, 9, 25}},
      {"upper edges", {"999", "9", "9", "9", "9", "9", "100"}, false, {999, 9, 9, 9, 9, 9, 100}},
      {"a plus sign and leading zeros", {"+523", "03"}, false, {523, 3}},
      {"-0 after -- is 0", {"--", "-0"}, false, {0}},
      {"a long option shortened", {"--qui", "523"}, true, {523}},
      {"the shortest unambiguous form", {"--q"}, true, {}},
      {"short options bundled", {"-qq", "523"}, true, {523}},
      {"a lone '--' after numbers", {"523", "3", "--", "7"}, false, {523, 3, 7}},
  };
  for (const RunCase& c : cases) {
    const CommandLine line = parse(c.arguments);
    // The error text is printed on failure, as it tells why a line was refused.
    EXPECT_EQ(line.action, Action::kRun) << c.what << ": " << line.error;
    EXPECT_EQ(line.options.quiet, c.quiet) << c.what;
    // Only the first number_count elements were given on the line. Comparing just that slice
    // checks the count and the values together.
    const std::vector<std::int32_t> numbers(
        line.options.numbers.begin(),
        line.options.numbers.begin() + static_cast<std::ptrdiff_t>(line.options.number_count));
    EXPECT_EQ(numbers, c.numbers) << c.what;
  }
}

struct ActionCase {
  const char* what;
  std::vector<const char*> arguments;
  Action action;
};

// Arguments count from left to right, and the first one that settles the action wins, whether it
// is help, version or a fault. The same holds letter by letter inside a bundle: "-hx" is help
// because h comes before the bad x, while "-xh" is an error.
TEST(CommandLineAction, HelpAndVersionDecideWhereTheyStand) {
  const ActionCase cases[] = {
      {"-h", {"-h"}, Action::kHelp},
      {"--help", {"--help"}, Action::kHelp},
      {"--version", {"--version"}, Action::kVersion},
      {"help after options and numbers", {"-q", "523", "--help"}, Action::kHelp},
      {"the first of help and version", {"--version", "--help"}, Action::kVersion},
      {"help before a fault is still help", {"--help", "--bogus", "5000"}, Action::kHelp},
      {"a fault before help is the fault", {"--bogus", "--help"}, Action::kUsageError},
      {"after -- help is no option", {"--", "--help"}, Action::kUsageError},
      {"bundled: quiet, then help", {"-qh"}, Action::kHelp},
      {"bundled: help first", {"-hq"}, Action::kHelp},
      {"bundled help before a bad letter", {"-hx"}, Action::kHelp},
      {"a bad letter before help", {"-xh"}, Action::kUsageError},
      {"--help shortened", {"--hel"}, Action::kHelp},
      {"--help shortened to --h", {"--h"}, Action::kHelp},
      {"--version shortened", {"--vers"}, Action::kVersion},
      {"--version shortened to --v", {"--v"}, Action::kVersion},
      {"/? is no help on POSIX", {"/?"}, Action::kUsageError},
  };
  for (const ActionCase& c : cases) EXPECT_EQ(parse(c.arguments).action, c.action) << c.what;
}

TEST(CommandLineAction, SlashQuestionMarkIsHelpWhereTheSystemSaysSo) {
  // Only slash_help differs from the default syntax, so a different result for "/?" comes from
  // that field alone.
  const CommandLineSyntax windows{.slash_help = true};
  const auto parse_windows = [&](std::vector<const char*> arguments) {
    return parse_command_line(std::span<const char* const>(arguments.data(), arguments.size()),
                              windows);
  };
  EXPECT_EQ(parse_windows({"/?"}).action, Action::kHelp);
  EXPECT_EQ(parse_windows({"-q", "523", "/?"}).action, Action::kHelp);
  // After "--" the argument is read as a number even with slash_help on, and "/?" is none.
  EXPECT_EQ(parse_windows({"--", "/?"}).action, Action::kUsageError) << "after -- a number";
  // The match is on the whole argument: with one more character it is an ordinary argument that
  // fails as a number.
  EXPECT_EQ(parse_windows({"/?x"}).action, Action::kUsageError);
  EXPECT_EQ(parse_windows({"523"}).options.number_count, 1u);
}

// getopt keeps its place between calls: each parse starts afresh, also after
// one that stopped inside a bundle or before the end.
TEST(CommandLineAction, EachParseStartsAfresh) {
  // Most of these are decided before their last character: "-qx" fails at x with "523" still to
  // come, and "5000" is out of range before "-q" is reached. The empty line at the end shows
  // whether anything is carried over into a parse with no arguments.
  const std::vector<std::vector<const char*>> lines = {
      {"-qx", "523"}, {"-q", "--help", "523"}, {"523", "-qh"}, {"5000", "-q"}, {"-xq"}, {}};
  std::vector<CommandLine> first;
  // The first round's results are the reference for the second. In the second round "-qx" comes
  // right after the empty line.
  for (const auto& arguments : lines) first.push_back(parse(arguments));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const CommandLine again = parse(lines[i]);
    EXPECT_EQ(again.action, first[i].action) << i;
    EXPECT_EQ(again.error, first[i].error) << i;
    // Options are compared for refused lines as well, so what was read before the stop must also
    // be the same each time.
    EXPECT_EQ(again.options.quiet, first[i].options.quiet) << i;
    EXPECT_EQ(again.options.number_count, first[i].options.number_count) << i;
  }
  EXPECT_FALSE(parse({}).options.quiet) << "no quiet left over from an earlier parse";
  EXPECT_EQ(parse({"-x"}).error, error_line("invalid option -- 'x'"))
      << "after a parse that stopped inside a bundle";
}

// A line that must be refused; `problem` is the middle of the message, which error_line()
// completes.
struct ErrorCase {
  std::vector<const char*> arguments;
  std::string problem;
};

// The cases fix which fault is named. Text that is not wholly a number is "not a number", while a
// number of any length outside its range gets the range and the value as typed. That check comes
// before the count: an eighth argument "abc" is not a number, an eighth "1" is one too many.
// Single-dash faults name the letter, long ones the whole argument.
TEST(CommandLineError, OneLineNamingTheProblem) {
  // Must outlive `cases`, which keeps only the pointer from c_str(). Its 60000 digits are expected
  // back as the first kQuotedBound of them and "...".
  const std::string long_link(60000, '9');
  const ErrorCase cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "invalid option -- 'x'"},
      {{"-qx"}, "invalid option -- 'x'"},
      {{"-q5"}, "invalid option -- '5'"},
      {{"-q-"}, "invalid option -- '-'"},
      {{"--quiet=yes"}, "unknown option '--quiet=yes'"},
      {{"--help=yes"}, "unknown option '--help=yes'"},
      {{"--vers=1"}, "unknown option '--vers=1'"},
      {{"--helpme"}, "unknown option '--helpme'"},
      {{"---help"}, "unknown option '---help'"},
      {{"/?"}, "'/?' is not a number"},
      {{"-"}, "unknown option '-'"},
      {{"-5"}, "invalid option -- '5'"},
      {{"--", "-5"}, "the target must be 0 or from 100 to 999, not '-5'"},
      {{"abc"}, "'abc' is not a number"},
      {{""}, "'' is not a number"},
      {{"523x"}, "'523x' is not a number"},
      {{" 523"}, "' 523' is not a number"},
      {{"+"}, "'+' is not a number"},
      {{"5.0"}, "'5.0' is not a number"},
      {{"99"}, "the target must be 0 or from 100 to 999, not '99'"},
      {{"1000"}, "the target must be 0 or from 100 to 999, not '1000'"},
      {{"99999999999999999999"},
       "the target must be 0 or from 100 to 999, not '99999999999999999999'"},
      // 2^32 + 100, + 1, + 75 and -(2^32 - 100): cut to 32 bits they would
      // be numbers in range.
      {{"4294967396"}, "the target must be 0 or from 100 to 999, not '4294967396'"},
      {{"--", "-4294967196"}, "the target must be 0 or from 100 to 999, not '-4294967196'"},
      {{"523", "4294967297"}, "digit 1 must be from 0 to 9, not '4294967297'"},
      {{"523", "3", "7", "2", "9", "4", "4294967371"},
       "the sixth number must be 0 or from 25 to 100, not '4294967371'"},
      {{"523", "10"}, "digit 1 must be from 0 to 9, not '10'"},
      {{"523", "1", "2", "3", "4", "--", "-1"}, "digit 5 must be from 0 to 9, not '-1'"},
      {{"523", "3", "7", "2", "9", "4", "24"},
       "the sixth number must be 0 or from 25 to 100, not '24'"},
      {{"523", "3", "7", "2", "9", "4", "101"},
       "the sixth number must be 0 or from 25 to 100, not '101'"},
      {{"523", "3", "7", "2", "9", "4", "75", "1"}, "too many numbers (seven at most): '1'"},
      {{"523", "3", "7", "2", "9", "4", "75", "abc"}, "'abc' is not a number"},
      {{"5000", "--bogus"}, "the target must be 0 or from 100 to 999, not '5000'"},
      // What a value holds never acts on the terminal: quoted as GNU tools do.
      {{"\x1b]0;x\a\x1b[2J"}, "'\\033]0;x\\a\\033[2J' is not a number"},
      {{"--\x1b[2J"}, "unknown option '--\\033[2J'"},
      {{"-\x1b"}, "invalid option -- '\\033'"},
      {{"--", "5\n0"}, "'5\\n0' is not a number"},
      {{long_link.c_str()},
       "the target must be 0 or from 100 to 999, not '" + std::string(kQuotedBound, '9') + "...'"},
  };
  for (const ErrorCase& c : cases) {
    const CommandLine line = parse(c.arguments);
    EXPECT_EQ(line.action, Action::kUsageError) << c.problem;
    EXPECT_EQ(line.error, error_line(c.problem));
  }
}

TEST(CommandLineError, ASystemSaysWhereItsHelpIsAndWhatItsCharsetTakes) {
  // One character of two bytes in UTF-8. Where the charset does not take it, each byte is expected
  // as a backslash and three octal digits: 0xC3 is 303 and 0xA7 is 247.
  const std::vector<const char*> arguments = {"\xc3\xa7"};
  const std::span<const char* const> span(arguments.data(), arguments.size());
  // With the default syntax the bytes come back unescaped.
  EXPECT_EQ(parse_command_line(span).error, error_line("'\xc3\xa7' is not a number"));
  EXPECT_EQ(
      parse_command_line(span, {.codeset = "ISO-8859-9", .locale_codeset = "ISO-8859-9"}).error,
      error_line("'\\303\\247' is not a number"));
  // The messages in UTF-8 for a charset without the Turkish letters: the
  // value is still escaped for the charset the terminal shows it in.
  for (const char* locale_codeset : {"ISO-8859-1", "ANSI_X3.4-1968", ""}) {
    // Here codeset keeps its default, so the escapes can only come from locale_codeset. An empty
    // name must escape too.
    EXPECT_EQ(parse_command_line(span, {.locale_codeset = locale_codeset}).error,
              error_line("'\\303\\247' is not a number"))
        << locale_codeset;
  }
  // help_on_page replaces only the closing sentence; the value stays unescaped, as both charsets
  // keep their defaults.
  EXPECT_EQ(parse_command_line(span, {.help_on_page = true}).error,
            "velundra: '\xc3\xa7' is not a number. See the help below the screen.\n");
}

TEST(CommandLineTexts, HelpNamesEveryOptionVersionTheLicence) {
  const std::string help(help_text());
  EXPECT_TRUE(help.starts_with("Usage: velundra [OPTION]... [NUMBER]...\n")) << help;
  // The two spaces after "--" make the search find the entry of the lone "--"; without them
  // "--quiet" would match as well.
  for (const char* option : {"-q, --quiet", "-h, --help", "--version", "--  "})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  const std::string version(version_text());
  // VELUNDRA_VERSION is joined to the neighbouring literals by the compiler, so it must be defined
  // as a string literal.
  EXPECT_TRUE(version.starts_with("velundra " VELUNDRA_VERSION "\n")) << version;
  EXPECT_NE(version.find("MIT"), std::string::npos) << version;
  // As GNU tools print it: copyright, licence, and no warranty.
  for (const char* line : {"\nCopyright (C) 2026 Velundra developers\n",
                           "\nThis is free software: you are free to change and redistribute it.\n",
                           "\nThere is NO WARRANTY, to the extent permitted by law.\n"})
    EXPECT_NE(version.find(line), std::string::npos) << line;
  // Both texts must keep each line to 79 bytes, the line break not counted, which fits a terminal
  // of 80 columns.
  for (const std::string& text : {help, version}) {
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      EXPECT_LE(end - start, 79u) << text.substr(start, end - start);
    // The loop leaves start just past the last line break, so it equals the size only when nothing
    // follows that break. For "ab\ncd" start would be 3 and the size 5, and the check would fail.
    EXPECT_EQ(start, text.size()) << "ends in a line break";
  }
}

}  // namespace
}  // namespace velundra
