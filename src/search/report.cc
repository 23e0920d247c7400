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
  // The whole report line is put together first and written in one piece.
  Line<32 + kIslemstrSize> line;
  line << "komb.:" << l << ", ";
  const std::size_t len = decode_operation_text(l, sayi);
  line << kLabel[o] << std::string_view(islemstr, len) << "\n";
  out.write(line.view());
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
