// The program: the command line, then the real console wired to one run.
#include "console/posix/charset-posix.h"
#include "console/posix/terminal_system-posix.h"
#include "console/run_console.h"
#include "dialogue/command_line.h"
#include "dialogue/program.h"
#include "shared/console.h"

int main(int argc, char** argv) {
  // The terminal's charset, as the locale names it: the screen's texts and
  // the command line's answers are written in it.
  static const velundra::Charset charset = velundra::Charset::from_locale();
  velundra::RunOptions options;
  velundra::AnswerStyle style;
  style.syntax.codeset = charset.name().c_str();
  style.syntax.locale_codeset = charset.locale_codeset().c_str();
  if (const auto status = velundra::answer_command_line(argc, argv, options, style)) return *status;
  // Lives as long as the run: main never returns, and exit() unwinds nothing.
  velundra::TerminalSystem terminal(charset);
  static velundra::RunConsole console(terminal, options);
  velundra::set_console(&console);
  velundra::SearchContext run;
  console.exit(velundra::run_program(run));
}
