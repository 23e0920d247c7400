// The program on Windows: the console wired to one run.
#include "console/windows/console-win32.h"
#include "dialogue/program.h"
#include "shared/console.h"

int main() {
  static velundra::WindowsConsole console;
  velundra::set_console(&console);
  console.exit(velundra::run_program());
}
