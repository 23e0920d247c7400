/*
 * Runs one puzzle in a fixed order: the entry fills the shared sayi before the search takes its
 * six values as arguments, and the shared count l2 is printed only once the search has returned.
 */
#include "dialogue/program.h"

#include "dialogue/generator.h"
#include "dialogue/number_entry.h"
#include "search/search.h"
#include "shared/console.h"
#include "shared/line.h"
#include "shared/state.h"

namespace velundra {

int run_program() {
  Console& c = console();
  randomize();
  c.clrscr();
  c.write("Velundra programının işlem bölümü\n");
  c.write("Velundra geliştiricileri tarafından yazıldı  ! B E T A !\n");
  c.write("Yalnız   5  a ş a m a d a   ulaşılabilecekse sayıya ulaşıyor.\n");

  SayilariGir();
  c.end_entry();

  l = 1;
  f6(sayi[0], sayi[1], sayi[2], sayi[3], sayi[4], sayi[5]);

  Line<48> total;
  total << "Toplam " << l2 << " tane bulundu.\n";
  c.write(total.view());
  return 0;
}

}  // namespace velundra
