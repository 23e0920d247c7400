#include "search/report.h"

#include <cstring>

#include "shared/arith.h"
#include "shared/console.h"
#include "shared/decimal.h"
#include "shared/line.h"
#include "shared/pc_keys.h"
#include "shared/state.h"
#include "solution_text/step_text.h"

namespace velundra {

namespace {
constexpr char kNumberHead[] = "komb.:";
constexpr std::size_t kNumberHeadSize = sizeof kNumberHead - 1;
constexpr std::size_t kLabelSize = 12;
constexpr char kLabel[3][kLabelSize + 1] = {", (+)islem: ", ", (-)islem: ", ", (*)islem: "};

// "komb.:", a signed 32-bit number and the label take at most 6 + 11 + 12
// characters.
constexpr std::size_t kHeadRoom = 32;
static_assert(kNumberHeadSize + kMaxDecimal + kLabelSize <= kHeadRoom);

// The steps above the last are at most four of kStepTextMax characters: they
// are copied whole in one fixed-size copy, which needs no measuring.
constexpr std::size_t kStepsCopy = 80;
static_assert(4 * kStepTextMax <= kStepsCopy && kStepsCopy <= kStepsSoFarRoom);
static_assert(3 * kStepTextMax + kStepTextRoom <= kStepsSoFarRoom);

// The line: the head, the steps copied, the last step formed in place and
// the line break.
constexpr std::size_t kLineRoom = kHeadRoom + kStepsCopy + kStepTextRoom + 1;
static_assert(kLineRoom <= Console::kLineRoom);
}  // namespace

template <int O>
void report(const char* steps, std::size_t n, std::int32_t a, std::int32_t b) {
  Console& out = console();
  // The line is formed where the console keeps it for writing, in one piece.
  char* const line = out.line_room(kLineRoom);
  std::memcpy(line, kNumberHead, kNumberHeadSize);
  char* p = line + kNumberHeadSize;
  if (l < 0) {
    *p++ = '-';
    p = put_decimal(p, 0u - static_cast<std::uint32_t>(l));
  } else {
    p = put_decimal(p, static_cast<std::uint32_t>(l));
  }
  std::memcpy(p, kLabel[O], kLabelSize);
  p += kLabelSize;
  std::memcpy(p, steps, kStepsCopy);
  p += n < 4 * kStepTextMax ? n : 4 * kStepTextMax;
  p += write_step_text(p, a, b, kOpChar[O]);
  *p++ = '\n';
  out.put_line(static_cast<std::size_t>(p - line));

  ++l2;
  if (out.answers_at_once()) return;
  tik();
  if (out.getch() == kKeyEsc) {
    Line<48> total;
    total << "ESC, Toplam " << l2 << " tane bulundu.\n";
    out.write(total.view());
    out.exit(0);
  }
}

template void report<0>(const char*, std::size_t, std::int32_t, std::int32_t);
template void report<1>(const char*, std::size_t, std::int32_t, std::int32_t);
template void report<2>(const char*, std::size_t, std::int32_t, std::int32_t);

}  // namespace velundra
