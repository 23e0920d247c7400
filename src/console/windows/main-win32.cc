// The program on Windows: the command line, then the console wired to one run.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "console/run_console.h"
#include "console/windows/console-win32.h"
#include "dialogue/command_line.h"
#include "dialogue/program.h"
#include "shared/console.h"

int main(int argc, char** argv) {
  // The help, the version and a usage error end their lines in LF, as the
  // run's transcript does: no CRLF from the C runtime's text mode.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  velundra::RunOptions options;
  const velundra::AnswerStyle style{.syntax = {.slash_help = true}, .quiet_closed_pipe = true};
  if (const auto status = velundra::answer_command_line(argc, argv, options, style)) return *status;
  // Lives as long as the run: main never returns, and exit() unwinds nothing.
  velundra::WindowsSystem system;
  static velundra::RunConsole console(system, options);
  velundra::set_console(&console);
  velundra::SearchContext run;
  console.exit(velundra::run_program(run));
}
