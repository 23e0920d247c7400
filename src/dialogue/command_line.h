// The command line: velundra [OPTION]... [NUMBER]...
// Read with getopt_long, as GNU tools read theirs (the C library's on POSIX,
// mingw-w64's on Windows): short options bundle (-qh), a long option may be
// shortened while it stays unambiguous (--vers).
#pragma once

#include <cstdio>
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

// How a system spells its command lines beyond what getopt_long reads.
struct CommandLineSyntax {
  bool slash_help = false;  // "/?" asks for the help, as on Windows
  // The charset the messages are written in (its iconv name).
  const char* codeset = "UTF-8";
  // The charset of the arguments and of the terminal, as the locale names it
  // (empty: ASCII): a value a message repeats keeps its printable characters
  // only where it is UTF-8 (quoting.h), even when the messages are UTF-8
  // for want of a charset that holds them.
  const char* locale_codeset = "UTF-8";
  // The help is the web page's own, below its screen, and there is no
  // command line to type --help at: a usage error points there.
  bool help_on_page = false;
};

// The arguments after the program's name. Read from left to right: the first
// --help, --version or problem decides; options and numbers may be mixed;
// after "--" every argument is a number. May be called any number of times.
CommandLine parse_command_line(std::span<const char* const> arguments,
                               const CommandLineSyntax& syntax = {});

// In the user's language (translation.h); help_text() ends in a line break.
std::string help_text();
std::string version_text();

// How main answers --help, --version and usage errors on its system.
struct AnswerStyle {
  CommandLineSyntax syntax;
  // A reader that went away (a closed pipe) ends the answer quietly, with
  // status 1: where there is no SIGPIPE to do it (Windows).
  bool quiet_closed_pipe = false;
  // syntax.codeset is also the charset the translated texts are written in
  // (translation.h).
};

// What main does before there is a console: reads main's arguments and, for
// --help, --version or a usage error, prints the text (and nothing else) and
// gives the exit status. Help or version that cannot be written makes it 1,
// with a message on standard error; a usage error is 2 whatever becomes of
// its message. Nothing when the dialogue is to run with `options`.
std::optional<int> answer_command_line(int argc, char** argv, RunOptions& options,
                                       AnswerStyle style = {});

}  // namespace velundra
