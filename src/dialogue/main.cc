// The program: the real console wired to one run.
#include "dialogue/charset.h"
#include "dialogue/program.h"
#include "dialogue/terminal_console.h"
#include "shared/console.h"

int main() {
  // The terminal's charset, as the locale names it.
  static const velundra::Charset charset = velundra::Charset::from_locale();
  static velundra::TerminalConsole terminal(charset);
  velundra::set_console(&terminal);
  terminal.exit(velundra::run_program());
}
