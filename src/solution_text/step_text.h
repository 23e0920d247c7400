// One step of a calculation written out: "75+7=82 ".
#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/arith.h"
#include "shared/decimal.h"

namespace velundra {

// The most characters of a step text: the longest step in the puzzle's
// ranges has 18; a longer one, far outside them, is cut to this.
inline constexpr std::size_t kStepTextMax = 19;

// Room to form any step in place: three numbers of 10 digits and 4
// characters, and what the last number's chunk writes past the text.
inline constexpr std::size_t kStepTextRoom = 36;

// The step text of put_step_text with a number of four digits or more;
// out of line, since few steps have one.
char* put_wide_step_text(char* out, std::uint32_t a, std::uint32_t b, std::uint32_t result,
                         char tip);

// Forms the step "a tip b=result " in place at out, with no terminator, and
// gives its end. For a difference the larger operand comes first; tip is
// '+', '-' or '*'.
// out has room for kStepTextRoom characters: what stands after the text
// there is overwritten, and a text cut to kStepTextMax leaves what was cut
// off after it. Inline, so that every step is formed straight where it goes.
[[gnu::always_inline]] inline char* put_step_text(char* out, std::int32_t a, std::int32_t b,
                                                  char tip) {
  if (tip == '-' && b > a) {
    const std::int32_t t = a;
    a = b;
    b = t;
  }
  const std::int32_t result = tip == '+' ? sum32(a, b) : tip == '-' ? sub32(a, b) : prod32(a, b);
  // The decimal forms are read as unsigned 32 bits: the values of a
  // calculation are never negative.
  const auto ua = static_cast<std::uint32_t>(a);
  const auto ub = static_cast<std::uint32_t>(b);
  const auto ur = static_cast<std::uint32_t>(result);
  if (ua < 1000 && ub < 1000 && ur < 1000) [[likely]] {
    // Three numbers of three digits at most: 12 characters, never cut.
    char* p = put_small_decimal(out, ua);
    *p = tip;
    p = put_small_decimal(p + 1, ub);
    *p = '=';
    p = put_small_decimal(p + 1, ur);
    *p = ' ';
    return p + 1;
  }
  return put_wide_step_text(out, ua, ub, ur, tip);
}

// The same, giving the text's length.
[[gnu::always_inline]] inline std::size_t write_step_text(char* out, std::int32_t a, std::int32_t b,
                                                          char tip) {
  return static_cast<std::size_t>(put_step_text(out, a, b, tip) - out);
}

}  // namespace velundra
