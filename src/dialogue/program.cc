/*
 * Entry, search and total share one SearchContext: the entry fills its numbers, f6 starts from
 * those six, and the count is read back once f6 returns.
 */
#include "dialogue/program.h"

#include "dialogue/generator.h"
#include "dialogue/number_entry.h"
#include "search/search.h"
#include "shared/console.h"
#include "shared/line.h"
#include "shared/state.h"

namespace velundra {

int run_program(SearchContext& run) {
  Console& c = console();
  randomize();
  c.clrscr();
  c.write("Velundra programının işlem bölümü\n");
  c.write("Velundra geliştiricileri tarafından yazıldı  ! B E T A !\n");
  c.write("Yalnız   5  a ş a m a d a   ulaşılabilecekse sayıya ulaşıyor.\n");

  SayilariGir(run);
  c.end_entry();

  run.l = 1;
  f6(run, run.sayi[0], run.sayi[1], run.sayi[2], run.sayi[3], run.sayi[4], run.sayi[5]);

  // The fixed text takes 22 bytes, so even a 20-character 64-bit count stays within 48.
  Line<48> total;
  total << "Toplam " << run.l2 << " tane bulundu.\n";
  c.write(total.view());
  return 0;
}

}  // namespace velundra
