// One step of a calculation written out: "75+7=82 ".
#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/arith.h"
#include "shared/decimal.h"

namespace velundra {

inline constexpr int kStepTextSize = 20;  // the longest step, 18 characters, and the terminator

// The most characters of a step text: a longer one, far outside the puzzle's
// ranges, is cut to this so that it fits its buffer with the terminator.
inline constexpr std::size_t kStepTextMax = kStepTextSize - 1;

// Room to form any step in place: three numbers of 10 digits and 4
// characters, and what the last number's chunk writes past the text.
inline constexpr std::size_t kStepTextRoom = 36;

// Writes the step "a tip b = result" and one blank into s, replacing what s
// held. For a difference the larger operand comes first. tip is '+', '-' or '*'.
void struret(char (&s)[kStepTextSize], std::int32_t a, std::int32_t b, char tip);

// The step "a tip b=result " with a number of four digits or more, formed as
// put_step_text forms it; out of line, since few steps have one.
char* put_wide_step_text(char* out, std::uint32_t a, std::uint32_t b, std::uint32_t result,
                         char tip);

// The same text formed in place at out, with no terminator, giving its end.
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
