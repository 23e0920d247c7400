// The program: the command line, then the real console wired to one run.
#include "console/posix/charset.h"
#include "console/posix/terminal_console.h"
#include "dialogue/command_line.h"
#include "dialogue/program.h"
#include "shared/console.h"

int main(int argc, char** argv) {
  velundra::RunOptions options;
  if (const auto status = velundra::answer_command_line(argc, argv, options)) return *status;
  // The terminal's charset, as the locale names it.
  static const velundra::Charset charset = velundra::Charset::from_locale();
  static velundra::TerminalConsole terminal(charset, options);
  velundra::set_console(&terminal);
  terminal.exit(velundra::run_program());
}
