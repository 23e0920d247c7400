// The command-line parser against a plain model of the rules, over any
// arguments: the fuzz input split at NUL bytes (no argument can hold one).
// Each list is parsed twice, so that a place left behind in getopt's
// globals shows as a second answer that differs from the first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/command_line.h"
#include "dialogue/quoting.h"
#include "fuzz_check.h"

namespace {

using velundra::CommandLine;
using velundra::RunOptions;
using Action = CommandLine::Action;

CommandLine error(const std::string& problem) {
  CommandLine line;
  line.action = Action::kUsageError;
  line.error = "velundra: " + problem + ". Try 'velundra --help'.\n";
  return line;
}

// A value as the messages repeat it: quoted, nothing in it raw.
std::string quote(std::string_view value) {
  return "'" + velundra::escape_quoted(value, true) + "'";
}

CommandLine unknown(std::string_view option) { return error("unknown option " + quote(option)); }

// A short option's letter, as GNU tools name it.
CommandLine invalid(char letter) {
  return error("invalid option -- " + quote(std::string_view(&letter, 1)));
}

// A number argument, the rules written out one by one.
bool number(std::string_view text, RunOptions& options, CommandLine& fault) {
  const std::string quoted = quote(text);
  std::string_view digits = text;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  bool all_digits = !digits.empty();
  for (const char c : digits) all_digits = all_digits && c >= '0' && c <= '9';
  if (!all_digits) {
    fault = error(quoted + " is not a number");
    return false;
  }
  if (options.number_count == RunOptions::kMaxNumbers) {
    fault = error("too many numbers (seven at most): " + quoted);
    return false;
  }
  // Past seven digits every value is out of every range.
  std::int64_t v = 0;
  for (const char c : digits) v = v < 10000000 ? v * 10 + (c - '0') : v;
  if (text[0] == '-') v = -v;
  const std::size_t k = options.number_count;
  if (k == 0 && v != 0 && (v < 100 || v > 999)) {
    fault = error("the target must be 0 or from 100 to 999, not " + quoted);
    return false;
  }
  if (k >= 1 && k <= 5 && (v < 0 || v > 9)) {
    fault = error("digit " + std::to_string(k) + " must be from 0 to 9, not " + quoted);
    return false;
  }
  if (k == 6 && v != 0 && (v < 25 || v > 100)) {
    fault = error("the sixth number must be 0 or from 25 to 100, not " + quoted);
    return false;
  }
  options.numbers[options.number_count++] = static_cast<std::int32_t>(v);
  return true;
}

CommandLine model(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool ended = false;
  for (const std::string& a : arguments) {
    const std::string_view text(a);
    if (!ended && text == "--") {
      ended = true;
    } else if (!ended && text.starts_with("--")) {
      // A long option: its name or an unambiguous start of it; no value.
      const std::string_view name = text.substr(2);
      const auto starts = [&](std::string_view full) {
        return !name.empty() && name.find('=') == std::string_view::npos &&
               full.substr(0, name.size()) == name;
      };
      if (starts("quiet")) {
        line.options.quiet = true;
      } else if (starts("help")) {
        line.action = Action::kHelp;
        return line;
      } else if (starts("version")) {
        line.action = Action::kVersion;
        return line;
      } else {
        return unknown(text);
      }
    } else if (!ended && text.size() > 1 && text[0] == '-') {
      for (const char c : text.substr(1)) {
        if (c == 'q') {
          line.options.quiet = true;
        } else if (c == 'h') {
          line.action = Action::kHelp;
          return line;
        } else {
          return invalid(c);
        }
      }
    } else if (!ended && text == "-") {
      return unknown(text);
    } else {
      CommandLine fault;
      if (!number(text, line.options, fault)) return fault;
    }
  }
  return line;
}

void check_same(const CommandLine& got, const CommandLine& want) {
  FUZZ_CHECK(got.action == want.action);
  FUZZ_CHECK(got.error == want.error);
  if (got.action != Action::kRun) return;
  FUZZ_CHECK(got.options.quiet == want.options.quiet);
  FUZZ_CHECK(got.options.number_count == want.options.number_count);
  for (std::size_t i = 0; i < got.options.number_count; ++i)
    FUZZ_CHECK(got.options.numbers[i] == want.options.numbers[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (std::size_t start = 0; start <= input.size();) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    arguments.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  if (size == 0) arguments.clear();
  std::vector<const char*> pointers;
  for (const std::string& a : arguments) pointers.push_back(a.c_str());
  const std::span<const char* const> span(pointers.data(), pointers.size());

  const CommandLine want = model(arguments);
  check_same(velundra::parse_command_line(span), want);
  check_same(velundra::parse_command_line(span), want);
  return 0;
}
