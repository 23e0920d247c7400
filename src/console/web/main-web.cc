// The program in a web page: the query string as a command line (page.js
// makes it one), then the page's console wired to one run.
#include <emscripten.h>

#include <cstdint>

#include "console/run_console.h"
#include "console/web/page_bridge.h"
#include "console/web/page_system.h"
#include "dialogue/command_line.h"
#include "dialogue/program.h"
#include "shared/console.h"
#include "shared/state.h"

namespace {
// The page's one run, which the Share button asks about while it goes on.
velundra::SearchContext page_run;
}  // namespace

// Number k (0 the target, 1 to 5 the digits, 6 the sixth) of the puzzle as
// it was entered, drawn numbers as drawn, for the page's Share button; -1
// until the search has started.
extern "C" EMSCRIPTEN_KEEPALIVE std::int32_t velundra_page_puzzle(int k) {
  const velundra::SearchContext& run = page_run;
  const auto& sayi = run.sayi;
  if (run.l == 0 || k < 0 || k > 6) return -1;
  // The entry exchanged the first and the sixth number.
  const std::int32_t entered[7] = {run.usayi, sayi[5], sayi[1], sayi[2], sayi[3], sayi[4], sayi[0]};
  return entered[k];
}

int main(int argc, char** argv) {
  velundra::RunOptions options;
  // A usage message goes to standard error, which the page shows on the
  // widget; the page's help is below its screen.
  velundra::AnswerStyle style;
  style.syntax.help_on_page = true;
  if (const auto status = velundra::answer_command_line(argc, argv, options, style))
    velundra::page::end_run(*status);
  static velundra::PageSystem page;
  static velundra::RunConsole console(page, options);
  velundra::set_console(&console);
  console.exit(velundra::run_program(page_run));
}
