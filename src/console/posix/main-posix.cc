// The program: the command line, then the real console wired to one run.
#include <cstdio>
#include <span>
#include <string_view>

#include "console/posix/charset.h"
#include "console/posix/terminal_console.h"
#include "dialogue/command_line.h"
#include "dialogue/program.h"
#include "shared/console.h"

namespace {

// Help, version and usage errors: the text and nothing else, then the status;
// a text that cannot be written makes the status 1.
int print(std::FILE* stream, std::string_view text, int status) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  if (std::fflush(stream) == 0 && written) return status;
  if (stream != stderr) std::fputs("velundra: cannot write standard output\n", stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* const* first = argv + (argc > 0 ? 1 : 0);
  const std::span<const char* const> arguments(first, argc > 0 ? argc - 1 : 0);
  const velundra::CommandLine line = velundra::parse_command_line(arguments);
  switch (line.action) {
    case velundra::CommandLine::Action::kHelp:
      return print(stdout, velundra::help_text(), 0);
    case velundra::CommandLine::Action::kVersion:
      return print(stdout, velundra::version_text(), 0);
    case velundra::CommandLine::Action::kUsageError:
      return print(stderr, line.error, velundra::CommandLine::kUsageStatus);
    case velundra::CommandLine::Action::kRun:
      break;
  }
  // The terminal's charset, as the locale names it.
  static const velundra::Charset charset = velundra::Charset::from_locale();
  static velundra::TerminalConsole terminal(charset, line.options);
  velundra::set_console(&terminal);
  terminal.exit(velundra::run_program());
}
