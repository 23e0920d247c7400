/*
 * Holds the search after a report until a key comes.
 */
#include "search/report.h"

#include "shared/line.h"
#include "shared/pc_keys.h"

namespace velundra {

void wait_after_report(const SearchContext& run, Console& out) {
  tik();
  if (out.getch() == kKeyEsc) {
    Line<48> total;
    // The count includes the report just shown: report() raises l2 first.
    total << "ESC, Toplam " << run.l2 << " tane bulundu.\n";
    out.write(total.view());
    out.exit(0);
  }
}

}  // namespace velundra
