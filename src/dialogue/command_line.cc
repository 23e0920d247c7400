#include "dialogue/command_line.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "dialogue/entry_ranges.h"

#ifndef VELUNDRA_VERSION
#error "VELUNDRA_VERSION is set by the build"
#endif

namespace velundra {

namespace {

constexpr std::string_view kHelp =
    "Usage: velundra [OPTION]... [NUMBER]...\n"
    "Solve a number puzzle: reach a three-digit target from five digits and one\n"
    "larger number in exactly five steps of sum, difference and product.\n"
    "\n"
    "The NUMBERs answer the prompts in order, as if typed ahead: the target\n"
    "(100 to 999), the five digits (1 to 9), the sixth number (25 to 100).\n"
    "0 draws a number at random; the numbers not given are asked for.\n"
    "\n"
    "  -q, --quiet    no click after a report\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and the licence and exit\n"
    "      --         end of the options (a number may then start with '-')\n"
    "\n"
    "Exit status: 0 after the total and after ESC, 1 when standard output\n"
    "cannot be written, 2 for a wrong command line.\n";

constexpr std::string_view kVersion = "velundra " VELUNDRA_VERSION
                                      "\n"
                                      "Copyright (c) 2026 Velundra developers\n"
                                      "Licence: MIT <https://opensource.org/license/mit>\n";

// Larger than every range: more digits than this do not change the verdict.
constexpr std::int32_t kTooLarge = 1000000;

// A whole argument as a signed decimal number: an optional sign directly
// followed by digits, nothing else.
bool parse_number(std::string_view text, std::int32_t& value) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  std::int32_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    if (magnitude < kTooLarge) magnitude = magnitude * 10 + (c - '0');
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

// The number at `index` (0 the target, 1 to 5 the digits, 6 the sixth) is
// one the entry takes, 0 drawing it; otherwise what it must be.
std::string_view range_problem(std::size_t index, std::int32_t v) {
  static constexpr std::string_view kDigits[] = {
      "digit 1 must be from 0 to 9", "digit 2 must be from 0 to 9", "digit 3 must be from 0 to 9",
      "digit 4 must be from 0 to 9", "digit 5 must be from 0 to 9"};
  if (index == 0)
    return v != 0 && !kTargetRange.holds(v) ? "the target must be 0 or from 100 to 999" : "";
  if (index <= 5) return v != 0 && !kDigitRange.holds(v) ? kDigits[index - 1] : "";
  return v != 0 && !kSixthRange.holds(v) ? "the sixth number must be 0 or from 25 to 100" : "";
}

// The line on standard error: the problem, put together from its parts, and
// where to look.
CommandLine usage_error(std::initializer_list<std::string_view> problem) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.error = "velundra: ";
  for (const std::string_view part : problem) line.error.append(part);
  line.error.append(". Try 'velundra --help'.\n");
  return line;
}

}  // namespace

CommandLine parse_command_line(std::span<const char* const> arguments) {
  CommandLine line;
  RunOptions& options = line.options;
  bool options_ended = false;
  for (const char* argument : arguments) {
    const std::string_view text(argument);
    if (!options_ended && text.starts_with('-')) {
      if (text == "--") {
        options_ended = true;
      } else if (text == "-q" || text == "--quiet") {
        options.quiet = true;
      } else if (text == "-h" || text == "--help") {
        line.action = CommandLine::Action::kHelp;
        return line;
      } else if (text == "--version") {
        line.action = CommandLine::Action::kVersion;
        return line;
      } else {
        return usage_error({"unknown option '", text, "'"});
      }
      continue;
    }
    std::int32_t value = 0;
    if (!parse_number(text, value)) return usage_error({"'", text, "' is not a number"});
    if (options.number_count == RunOptions::kMaxNumbers)
      return usage_error({"too many numbers (seven at most): '", text, "'"});
    const std::string_view problem = range_problem(options.number_count, value);
    if (!problem.empty()) return usage_error({problem, ", not '", text, "'"});
    options.numbers[options.number_count++] = value;
  }
  return line;
}

std::string_view help_text() { return kHelp; }
std::string_view version_text() { return kVersion; }

namespace {

int print(std::FILE* stream, std::string_view text, int status) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  if (std::fflush(stream) == 0 && written) return status;
  if (stream != stderr) std::fputs("velundra: cannot write standard output\n", stderr);
  return 1;
}

}  // namespace

std::optional<int> answer_command_line(int argc, char** argv, RunOptions& options) {
  const char* const* first = argv + (argc > 0 ? 1 : 0);
  const std::span<const char* const> arguments(first, argc > 0 ? argc - 1 : 0);
  const CommandLine line = parse_command_line(arguments);
  switch (line.action) {
    case CommandLine::Action::kHelp:
      return print(stdout, help_text(), 0);
    case CommandLine::Action::kVersion:
      return print(stdout, version_text(), 0);
    case CommandLine::Action::kUsageError:
      return print(stderr, line.error, CommandLine::kUsageStatus);
    case CommandLine::Action::kRun:
      break;
  }
  options = line.options;
  return std::nullopt;
}

}  // namespace velundra
