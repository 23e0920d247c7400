#include "search/report.h"

#include <string_view>

#include "shared/console.h"
#include "shared/line.h"
#include "shared/state.h"
#include "solution_text/decoder.h"

namespace velundra {

namespace {
constexpr int kEsc = 27;
constexpr std::string_view kLabel[3] = {"(+)islem: ", "(-)islem: ", "(*)islem: "};
}  // namespace

void report(int o) {
  Console& out = console();
  Line<32> head;
  head << "komb.:" << l << ", ";
  out.write(head.view());

  struret6(l, sayi[0], sayi[1], sayi[2], sayi[3], sayi[4], sayi[5]);
  Line<kIslemstrSize + 16> body;
  body << kLabel[o] << std::string_view(islemstr) << "\n";
  out.write(body.view());
  islemstr[0] = '\0';

  ++l2;
  tik();
  if (out.getch() == kEsc) {
    Line<48> total;
    total << "ESC, Toplam " << l2 << " tane bulundu.\n";
    out.write(total.view());
    out.exit(0);
  }
}

}  // namespace velundra
