// The program: the command line, then the real console wired to one run.
#include "console/posix/charset.h"
#include "console/posix/terminal_system.h"
#include "console/run_console.h"
#include "dialogue/command_line.h"
#include "dialogue/program.h"
#include "shared/console.h"

int main(int argc, char** argv) {
  velundra::RunOptions options;
  if (const auto status = velundra::answer_command_line(argc, argv, options)) return *status;
  // The terminal's charset, as the locale names it.
  static const velundra::Charset charset = velundra::Charset::from_locale();
  // Lives as long as the run: main never returns, and exit() unwinds nothing.
  velundra::TerminalSystem terminal(charset);
  static velundra::RunConsole console(terminal, options);
  velundra::set_console(&console);
  console.exit(velundra::run_program());
}
