// The program in a web page: the query string as a command line (page.js
// makes it one), then the page's console wired to one run.
#include "console/web/console-web.h"
#include "console/web/page_system.h"
#include "dialogue/command_line.h"
#include "dialogue/program.h"
#include "shared/console.h"

int main(int argc, char** argv) {
  velundra::RunOptions options;
  // A usage message goes to standard error, which the page shows on the widget.
  if (const auto status = velundra::answer_command_line(argc, argv, options))
    velundra::page::end_run(*status);
  static velundra::PageConsole console(options);
  velundra::set_console(&console);
  console.exit(velundra::run_program());
}
