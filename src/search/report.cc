#include "search/report.h"

#include <cstring>
#include <string_view>

#include "shared/console.h"
#include "shared/decimal.h"
#include "shared/line.h"
#include "shared/state.h"
#include "solution_text/decoder.h"

namespace velundra {

namespace {
constexpr int kEsc = 27;
constexpr std::size_t kLabelSize = 10;
constexpr char kLabel[3][kLabelSize + 1] = {"(+)islem: ", "(-)islem: ", "(*)islem: "};
constexpr char kNumberHead[] = "komb.:";
constexpr std::size_t kNumberHeadSize = sizeof kNumberHead - 1;

// Room before the operation text for "komb.:", a signed 32-bit number,
// ", " and the label: 6 + 11 + 2 + 10 characters.
constexpr std::size_t kHeadRoom = 32;

// Copies the operation text of length len into the line. Every reported text
// is shorter than one fixed-size copy, which needs no measuring.
constexpr std::size_t kShortText = 64;
void copy_text(char* to, std::size_t len) {
  if (len < kShortText)
    std::memcpy(to, islemstr, kShortText);
  else
    std::memcpy(to, islemstr, len);
}
}  // namespace

void report(int o) {
  Console& out = console();
  // The whole report line is put together first and written in one piece.
  // Its head is formed backwards from where the operation text begins, so
  // that the combination number is written without being measured.
  char line[kHeadRoom + kIslemstrSize];
  char* const text = line + kHeadRoom;
  char* head = text - kLabelSize;
  std::memcpy(head, kLabel[o], kLabelSize);
  *--head = ' ';
  *--head = ',';
  if (l < 0) {
    head = digits_before(head, 0u - static_cast<std::uint32_t>(l));
    *--head = '-';
  } else {
    head = digits_before(head, static_cast<std::uint32_t>(l));
  }
  head -= kNumberHeadSize;
  std::memcpy(head, kNumberHead, kNumberHeadSize);

  const std::size_t len = decode_operation_text(l, sayi);
  copy_text(text, len);
  text[len] = '\n';
  out.write(std::string_view(head, static_cast<std::size_t>(text + len + 1 - head)));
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
