// A report as the search hands it on, and the one formatter that turns it
// into its line: "komb.:", the combination number, the label of the last
// step's operation, the step texts and a line break.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shared/arith.h"
#include "shared/decimal.h"
#include "solution_text/step_text.h"

namespace velundra {

struct ReportLine {
  std::int32_t number;  // the combination number
  int op;               // the last step's operation: 0 sum, 1 difference, 2 product
  // The step texts of the steps before the last, `len` characters of them;
  // more than kStepsBeforeLast are cut to that.
  const char* steps;
  std::size_t len;
  std::int32_t a, b;  // the last step's operands
};

inline constexpr std::size_t kStepsBeforeLast = 4 * kStepTextMax;

namespace report_text {
inline constexpr char kHead[] = "komb.:";
inline constexpr std::size_t kHeadSize = sizeof kHead - 1;
inline constexpr std::size_t kLabelSize = 12;
inline constexpr char kLabel[3][kLabelSize + 1] = {", (+)islem: ", ", (-)islem: ", ", (*)islem: "};
}  // namespace report_text

// Room a line is formed in: the head, a number with its sign, the label, the
// steps before the last, the last formed in place, the line break.
inline constexpr std::size_t kReportLineRoom = report_text::kHeadSize + kMaxDecimal +
                                               report_text::kLabelSize + kStepsBeforeLast +
                                               kStepTextRoom + 1;

// Copies n <= 96 bytes in a few moves of fixed size, each within the n
// bytes of both sides, and gives the end of the copy: a text of a few dozen
// characters, copied without a loop.
[[gnu::always_inline]] inline char* copy_text(char* to, const char* from, std::size_t n) {
  if (n >= 32) [[likely]] {
    std::memcpy(to, from, 32);
    if (n > 64) std::memcpy(to + 32, from + 32, 32);
    std::memcpy(to + n - 32, from + n - 32, 32);
  } else if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(to, from, 2);
    to[n - 1] = from[n - 1];
  } else if (n == 1) {
    to[0] = from[0];
  }
  return to + n;
}
static_assert(kStepsBeforeLast <= 96);

// The combination number in decimal at p, with its sign, and its end.
[[gnu::always_inline]] inline char* put_number(char* p, std::int32_t number) {
  auto v = static_cast<std::uint32_t>(number);
  if (number < 0) {
    *p++ = '-';
    v = 0u - v;
  }
  return put_decimal(p, v);
}

// The line of a report whose last operation is O.
template <int O>
[[gnu::always_inline]] inline char* form_report_line(char* out, const ReportLine& r) {
  using namespace report_text;
  std::memcpy(out, kHead, kHeadSize);
  char* p = put_number(out + kHeadSize, r.number);
  std::memcpy(p, kLabel[O], kLabelSize);
  p = copy_text(p + kLabelSize, r.steps, r.len < kStepsBeforeLast ? r.len : kStepsBeforeLast);
  p = put_step_text(p, r.a, r.b, kOpChar[O]);
  *p = '\n';
  return p + 1;
}

// Forms the line at out, which has kReportLineRoom bytes of room, and gives
// its end. What stands after the end within the room may be overwritten.
[[gnu::always_inline]] inline char* form_report_line(char* out, const ReportLine& r) {
  if (r.op == 0) return form_report_line<0>(out, r);
  if (r.op == 1) return form_report_line<1>(out, r);
  return form_report_line<2>(out, r);
}

}  // namespace velundra
