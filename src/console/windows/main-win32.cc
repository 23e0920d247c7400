// The program on Windows: the command line, then the console wired to one run.
#include "console/run_console.h"
#include "console/windows/console-win32.h"
#include "dialogue/command_line.h"
#include "dialogue/program.h"
#include "shared/console.h"

int main(int argc, char** argv) {
  velundra::RunOptions options;
  if (const auto status = velundra::answer_command_line(argc, argv, options)) return *status;
  // Lives as long as the run: main never returns, and exit() unwinds nothing.
  velundra::WindowsSystem system;
  static velundra::RunConsole console(system, options);
  velundra::set_console(&console);
  console.exit(velundra::run_program());
}
