#include "search/report.h"

#include <cstring>
#include <string_view>

#include "shared/console.h"
#include "shared/decimal.h"
#include "shared/line.h"
#include "shared/pc_keys.h"
#include "shared/state.h"
#include "solution_text/decoder.h"

namespace velundra {

namespace {
constexpr char kNumberHead[] = "komb.:";
constexpr std::size_t kNumberHeadSize = sizeof kNumberHead - 1;
constexpr std::size_t kLabelSize = 12;
constexpr char kLabel[3][kLabelSize + 1] = {", (+)islem: ", ", (-)islem: ", ", (*)islem: "};

// "komb.:", a signed 32-bit number and the label take at most 6 + 11 + 12
// characters; then the operation text and the line break.
constexpr std::size_t kHeadRoom = 32;
static_assert(kNumberHeadSize + kMaxDecimal + kLabelSize <= kHeadRoom);

// Every reported text is shorter than one fixed-size copy, which needs no
// measuring; a longer one is copied as long as it is.
constexpr std::size_t kShortText = 64;
static_assert(kShortText <= kIslemstrSize);

char* put_text(char* to, std::size_t len) {
  if (len < kShortText)
    std::memcpy(to, islemstr, kShortText);
  else
    std::memcpy(to, islemstr, len);
  return to + len;
}
}  // namespace

void report(int o) {
  Console& out = console();
  // The whole report line is put together first and written in one piece.
  char line[kHeadRoom + kIslemstrSize];
  std::memcpy(line, kNumberHead, kNumberHeadSize);
  char* p = line + kNumberHeadSize;
  if (l < 0) {
    *p++ = '-';
    p = put_decimal(p, 0u - static_cast<std::uint32_t>(l));
  } else {
    p = put_decimal(p, static_cast<std::uint32_t>(l));
  }
  std::memcpy(p, kLabel[o], kLabelSize);
  p += kLabelSize;
  p = put_text(p, decode_operation_text(l, sayi));
  *p++ = '\n';
  out.write(std::string_view(line, static_cast<std::size_t>(p - line)));
  islemstr[0] = '\0';

  ++l2;
  tik();
  if (out.getch() == kKeyEsc) {
    Line<48> total;
    total << "ESC, Toplam " << l2 << " tane bulundu.\n";
    out.write(total.view());
    out.exit(0);
  }
}

}  // namespace velundra
