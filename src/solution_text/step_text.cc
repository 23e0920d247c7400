#include "solution_text/step_text.h"

#include <cstring>

#include "shared/arith.h"
#include "shared/decimal.h"

namespace velundra {

void struret(char (&s)[kStepTextSize], std::int32_t a, std::int32_t b, char tip) {
  write_step_text(s, a, b, tip);
}

std::size_t write_step_text(char (&s)[kStepTextSize], std::int32_t a, std::int32_t b, char tip) {
  if (tip == '-' && b > a) {
    const std::int32_t t = a;
    a = b;
    b = t;
  }
  const std::int32_t result = tip == '+' ? sum32(a, b) : tip == '-' ? sub32(a, b) : prod32(a, b);

  // The text is formed from its end backwards, so no number needs measuring
  // first: three numbers of at most 10 digits and 4 characters take 34, and
  // the room after the end lets the copy below be of one fixed size.
  char text[34 + kStepTextSize];
  char* const end = text + 34;
  *end = '\0';
  char* p = end;
  *--p = ' ';
  // The decimal forms are read as unsigned 32 bits: the values of a
  // calculation are never negative.
  p = digits_before(p, static_cast<std::uint32_t>(result));
  *--p = '=';
  p = digits_before(p, static_cast<std::uint32_t>(b));
  *--p = tip;
  p = digits_before(p, static_cast<std::uint32_t>(a));
  const auto len = static_cast<std::size_t>(end - p);
  if (len < kStepTextSize) {
    std::memcpy(s, p, kStepTextSize);  // the text, its terminator and what follows
    return len;
  }
  // Only operands far outside the puzzle's ranges get here: the text is cut
  // to the buffer, never written past it.
  std::memcpy(s, p, kStepTextSize - 1);
  s[kStepTextSize - 1] = '\0';
  return kStepTextSize - 1;
}

}  // namespace velundra
