#include "dialogue/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "dialogue/entry_ranges.h"
#include "dialogue/quoting.h"
#include "dialogue/translation.h"

#ifndef VELUNDRA_VERSION
#error "VELUNDRA_VERSION is set by the build"
#endif

namespace velundra {

namespace {

// Larger than every range: more digits than this do not change the verdict.
constexpr std::int32_t kTooLarge = 1000000;

// The charset's name is UTF-8's, as iconv and the locales spell it (UTF-8,
// utf8, ...): letters in either case, '-' and '_' left out.
bool names_utf8(const char* codeset) {
  if (codeset == nullptr) return false;
  const char* want = "utf8";
  for (const char* c = codeset; *c != '\0'; ++c) {
    if (*c == '-' || *c == '_') continue;
    const char lower = *c >= 'A' && *c <= 'Z' ? static_cast<char>(*c - 'A' + 'a') : *c;
    if (*want == '\0' || lower != *want) return false;
    ++want;
  }
  return *want == '\0';
}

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

// `pattern` (translated) with each "%s" replaced by the next of `parts`, so
// that a translation may put the quoted argument where its language wants
// it. Arguments of any length, no buffer to size.
std::string fill(const char* pattern, std::initializer_list<std::string_view> parts) {
  std::string out;
  const std::string_view text(pattern);
  const auto* part = parts.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && part != parts.end()) {
      out.append(*part++);
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The line on standard error: the problem and where to look.
CommandLine usage_error(const std::string& problem, const CommandLineSyntax& syntax) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  const char* hint = syntax.help_on_page ? translate("See the help below the screen.")
                                         : translate("Try 'velundra --help'.");
  line.error = "velundra: " + problem + ". " + hint + "\n";
  return line;
}

// The number at `index` (0 the target, 1 to 5 the digits, 6 the sixth) is
// one the entry takes, 0 drawing it; otherwise the error naming it as
// quoted() gives it.
template <typename Quoted>
std::optional<CommandLine> range_error(std::size_t index, std::int32_t v, const Quoted& quoted,
                                       const CommandLineSyntax& syntax) {
  if (index == 0) {
    if (v == 0 || kTargetRange.holds(v)) return std::nullopt;
    return usage_error(
        fill(translate("the target must be 0 or from 100 to 999, not '%s'"), {quoted()}), syntax);
  }
  if (index <= 5) {
    if (v == 0 || kDigitRange.holds(v)) return std::nullopt;
    const char digit[] = {static_cast<char>('0' + index), '\0'};
    return usage_error(fill(translate("digit %s must be from 0 to 9, not '%s'"), {digit, quoted()}),
                       syntax);
  }
  if (v == 0 || kSixthRange.holds(v)) return std::nullopt;
  return usage_error(
      fill(translate("the sixth number must be 0 or from 25 to 100, not '%s'"), {quoted()}),
      syntax);
}

// One number argument into `options`; the error it makes, if any.
std::optional<CommandLine> take_number(std::string_view text, const CommandLineSyntax& syntax,
                                       RunOptions& options) {
  std::int32_t value = 0;
  // For a message only.
  const auto quoted = [&] { return escape_quoted(text, names_utf8(syntax.locale_codeset)); };
  if (!parse_number(text, value))
    return usage_error(fill(translate("'%s' is not a number"), {quoted()}), syntax);
  if (options.number_count == RunOptions::kMaxNumbers)
    return usage_error(fill(translate("too many numbers (seven at most): '%s'"), {quoted()}),
                       syntax);
  if (auto error = range_error(options.number_count, value, quoted, syntax)) return error;
  options.numbers[options.number_count++] = value;
  return std::nullopt;
}

// getopt keeps its place in globals: start it afresh for every parse. 0
// reinitialises everything in glibc and in the BSDs' getopt_long (macOS,
// mingw-w64), where it also sets optreset.
void restart_getopt() {
  optind = 0;
  opterr = 0;  // the messages are the program's own
}

// '-' first: every argument comes back in its place (a non-option as
// kNumber), so that the first problem from the left decides.
constexpr char kShortOptions[] = "-qh";
constexpr int kNumber = 1;
constexpr int kVersion = 256;
constexpr option kLongOptions[] = {
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

CommandLine unknown_option(std::string_view option, const CommandLineSyntax& syntax) {
  return usage_error(fill(translate("unknown option '%s'"),
                          {escape_quoted(option, names_utf8(syntax.locale_codeset))}),
                     syntax);
}

// What getopt_long refused: a long option is named by the whole argument as
// given (--bogus, --quiet=yes), a short one by its letter, as GNU tools name
// it ("invalid option -- 'x'", "-q-" refusing '-').
CommandLine refused_option(std::string_view argument, int letter, const CommandLineSyntax& syntax) {
  // mingw-w64's getopt_long leaves optopt 0 for a '-' inside a bundle
  // ("-q-"): the refused letter is the first that names no option.
  if (letter == 0 && argument.size() > 1 && argument[0] == '-' && !argument.starts_with("--")) {
    const std::size_t at = argument.find_first_not_of("qh", 1);
    if (at != std::string_view::npos) letter = static_cast<unsigned char>(argument[at]);
  }
  if (argument.starts_with("--") || letter == 0 || letter == kVersion)
    return unknown_option(argument, syntax);
  const char option[] = {static_cast<char>(letter), '\0'};
  return usage_error(fill(translate("invalid option -- '%s'"),
                          {escape_quoted(option, names_utf8(syntax.codeset))}),
                     syntax);
}

// An argument that is no option, read in its place.
std::optional<CommandLine> take_argument(std::string_view text, const CommandLineSyntax& syntax,
                                         RunOptions& options) {
  if (syntax.slash_help && text == "/?") {
    CommandLine line;
    line.action = CommandLine::Action::kHelp;
    return line;
  }
  // A lone "-" is no number and, before "--", names no option.
  if (text == "-") return unknown_option(text, syntax);
  return take_number(text, syntax, options);
}

}  // namespace

CommandLine parse_command_line(std::span<const char* const> arguments,
                               const CommandLineSyntax& syntax) {
  CommandLine line;
  // getopt_long takes main's argv: the program's name first, the list ended
  // by a null pointer. It reads the strings and never writes them.
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>("velundra"));
  for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size() - 1);

  restart_getopt();
  for (;;) {
    // Where the argument being read stands: getopt moves on past it once its
    // last letter is read.
    const int at = optind == 0 ? 1 : optind;
    const int c = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);
    if (c == -1) break;
    switch (c) {
      case 'q':
        line.options.quiet = true;
        break;
      case 'h':
        line.action = CommandLine::Action::kHelp;
        return line;
      case kVersion:
        line.action = CommandLine::Action::kVersion;
        return line;
      case kNumber:
        if (auto answer = take_argument(optarg, syntax, line.options)) return *answer;
        break;
      default:
        return refused_option(at < argc ? argv[static_cast<std::size_t>(at)] : "", optopt, syntax);
    }
  }
  // After "--": numbers only.
  for (int i = optind; i < argc; ++i)
    if (auto error = take_number(argv[static_cast<std::size_t>(i)], syntax, line.options))
      return *error;
  return line;
}

std::string help_text() {
  return translate(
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
      "cannot be written, 2 for a wrong command line.\n");
}

std::string version_text() {
  std::string text = "velundra " VELUNDRA_VERSION "\nCopyright (C) 2026 Velundra developers\n";
  text += translate("Licence: MIT <https://opensource.org/license/mit>.\n");
  text += translate(
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n");
  return text;
}

namespace {

// The reason a write failed is the system's, as a run that fails to write
// reports it.
int print_out(std::string_view text, bool quiet_closed_pipe) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  int error = errno;
  if (std::fflush(stdout) == 0 && written) return 0;
  if (error == 0) error = errno;
  // Where SIGPIPE is ignored EPIPE is a failure like any other; where there
  // is no SIGPIPE (Windows) a reader that left is no fault to report.
  if (quiet_closed_pipe && (error == EPIPE || error == EINVAL)) return 1;
  const std::string message =
      error != 0
          ? fill(translate("velundra: cannot write standard output: %s\n"), {std::strerror(error)})
          : std::string(translate("velundra: cannot write standard output\n"));
  std::fputs(message.c_str(), stderr);
  return 1;
}

}  // namespace

std::optional<int> answer_command_line(int argc, char** argv, RunOptions& options,
                                       AnswerStyle style) {
  use_user_language(style.syntax.codeset);
  const char* const* first = argv + (argc > 0 ? 1 : 0);
  const std::span<const char* const> arguments(first, argc > 0 ? argc - 1 : 0);
  const CommandLine line = parse_command_line(arguments, style.syntax);
  switch (line.action) {
    case CommandLine::Action::kHelp:
      return print_out(help_text(), style.quiet_closed_pipe);
    case CommandLine::Action::kVersion:
      return print_out(version_text(), style.quiet_closed_pipe);
    case CommandLine::Action::kUsageError:
      // The status says what went wrong even when the message cannot go.
      std::fwrite(line.error.data(), 1, line.error.size(), stderr);
      std::fflush(stderr);
      return CommandLine::kUsageStatus;
    case CommandLine::Action::kRun:
      break;
  }
  options = line.options;
  return std::nullopt;
}

}  // namespace velundra
