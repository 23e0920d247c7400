// The command line: velundra [OPTION]... [NUMBER]...
// Parsed by hand, so that POSIX and Windows share one parser.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shared/run_options.h"

namespace velundra {

struct CommandLine {
  enum class Action {
    kRun,         // start the dialogue with `options`
    kHelp,        // print help_text() on standard output, status 0
    kVersion,     // print version_text() on standard output, status 0
    kUsageError,  // print `error` on standard error, status 2
  };
  static constexpr int kUsageStatus = 2;

  Action action = Action::kRun;
  RunOptions options;
  // For kUsageError: the whole line, ending in a line break.
  std::string error;
};

// The arguments after the program's name. Read from left to right: the first
// --help, --version or problem decides; options and numbers may be mixed;
// after "--" every argument is a number.
CommandLine parse_command_line(std::span<const char* const> arguments);

std::string_view help_text();
std::string_view version_text();

// What main does before there is a console: reads main's arguments and, for
// --help, --version or a usage error, prints the text (and nothing else) and
// gives the exit status; a text that cannot be written makes it 1. Nothing
// when the dialogue is to run with `options`.
std::optional<int> answer_command_line(int argc, char** argv, RunOptions& options);

}  // namespace velundra
