// What the search does for a calculation that reached the target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shared/arith.h"
#include "shared/console.h"
#include "shared/decimal.h"
#include "shared/state.h"
#include "solution_text/step_text.h"

namespace velundra {

// Room the search keeps for the step texts of the levels above the last:
// three of them and a fourth formed in place, and what a report copies.
inline constexpr std::size_t kStepsSoFarRoom = 112;

namespace report_line {

inline constexpr char kNumberHead[] = "komb.:";
inline constexpr std::size_t kNumberHeadSize = sizeof kNumberHead - 1;
inline constexpr std::size_t kLabelSize = 12;
inline constexpr char kLabel[3][kLabelSize + 1] = {", (+)islem: ", ", (-)islem: ", ", (*)islem: "};

// "komb.:", a signed 32-bit number and the label take at most 6 + 11 + 12
// characters.
inline constexpr std::size_t kHeadRoom = 32;
static_assert(kNumberHeadSize + kMaxDecimal + kLabelSize <= kHeadRoom);

// The steps above the last are at most four of kStepTextMax characters: they
// are copied whole in one fixed-size copy, which needs no measuring.
inline constexpr std::size_t kStepsCopy = 80;
static_assert(4 * kStepTextMax <= kStepsCopy && kStepsCopy <= kStepsSoFarRoom);
static_assert(3 * kStepTextMax + kStepTextRoom <= kStepsSoFarRoom);

// The line: the head, the steps copied, the last step formed in place and
// the line break.
inline constexpr std::size_t kRoom = kHeadRoom + kStepsCopy + kStepTextRoom + 1;
static_assert(kRoom <= Console::kLineRoom);

// Forms the line of a report at `line`, which has kRoom bytes, and gives its
// end.
template <int O>
[[gnu::always_inline]] inline char* form(char* line, std::int32_t number, const char* steps,
                                         std::size_t len, std::int32_t a, std::int32_t b) {
  std::memcpy(line, kNumberHead, kNumberHeadSize);
  char* p = line + kNumberHeadSize;
  if (number < 0) {
    *p++ = '-';
    p = put_decimal(p, 0u - static_cast<std::uint32_t>(number));
  } else {
    p = put_decimal(p, static_cast<std::uint32_t>(number));
  }
  std::memcpy(p, kLabel[O], kLabelSize);
  p += kLabelSize;
  std::memcpy(p, steps, kStepsCopy);
  p += len < 4 * kStepTextMax ? len : 4 * kStepTextMax;
  p += write_step_text(p, a, b, kOpChar[O]);
  *p++ = '\n';
  return p;
}

// The short way to form a line, for the calculations most reports are
// made of: the last two steps on values below 1,000, the numbers of one
// thousand (below 1,000,000), the target one of 0 to 999. Then no step is
// cut and each value's text is one chunk of kDecimalChunks, the result of the
// last step is the target, and the line begins on the thousands of its
// number and ends on the target's text, each formed once.
struct TargetEnd {
  char text[16];     // "=", the target, " " and the line break
  std::size_t size;  // 0 where the target is not one of 0 to 999
};
TargetEnd target_end(std::int32_t target);

inline constexpr std::uint32_t kShortValues = 1000;

// The steps above the last two, at most three of kStepTextMax characters,
// copied whole; each of the last two takes at most kShortStep characters
// ("999*999=999 " is longer than any of them).
inline constexpr std::size_t kShortStepsCopy = 64;
static_assert(3 * kStepTextMax <= kShortStepsCopy && kShortStepsCopy <= kStepsSoFarRoom);
inline constexpr std::size_t kShortStep = 12;

// "komb.:" and the thousands of the numbers first to first + count - 1, and
// the chunks of their last three digits (padded after thousands); size 0
// where those numbers are not all of one thousand below 1,000,000.
struct NumberHead {
  char text[16];
  std::size_t size;
  const DecimalChunk* low;  // chunk k: the number thousand + k
  std::uint32_t thousand;
};
NumberHead number_head(std::uint32_t first, std::uint32_t count);

// Writes the text of v, below 1,000, at p (4 characters of room) and gives
// its end.
[[gnu::always_inline]] inline char* put_short(char* p, std::uint32_t v) {
  const DecimalChunk& c = kDecimalChunks[v];
  std::memcpy(p, c.text, 4);
  return p + c.text[3];
}

// "x op y" for the short way, the larger first for a difference.
template <char Op>
[[gnu::always_inline]] inline char* put_short_operands(char* p, std::uint32_t x, std::uint32_t y) {
  if (Op == '-' && y > x) {
    const std::uint32_t t = x;
    x = y;
    y = t;
  }
  p = put_short(p, x);
  *p++ = Op;
  return put_short(p, y);
}

// The line of a report the short way at `line`, which has kRoom bytes:
// number head.thousand + low; the steps above the last two in the len <= 57
// characters of steps (kStepsSoFarRoom of them); then the step Op3 on x and y,
// which leaves a (and b beside it), and the last step, O on a and b, which
// reaches the target; all four values below kShortValues. Gives its end.
template <int O, char Op3>
[[gnu::always_inline]] inline char* form_short(char* line, const NumberHead& head,
                                               std::uint32_t low, const char* steps,
                                               std::size_t len, std::uint32_t x, std::uint32_t y,
                                               std::uint32_t a, std::uint32_t b,
                                               const TargetEnd& end) {
  static_assert(sizeof head.text + 4 + kLabelSize + kShortStepsCopy + 2 * kShortStep +
                    sizeof end.text <=
                kRoom);
  std::memcpy(line, head.text, sizeof head.text);
  char* p = line + head.size;
  std::memcpy(p, head.low[low].text, 4);
  p += head.low[low].text[3];
  std::memcpy(p, kLabel[O], kLabelSize);
  p += kLabelSize;
  std::memcpy(p, steps, kShortStepsCopy);
  p += len;
  p = put_short_operands<Op3>(p, x, y);
  *p++ = '=';
  p = put_short(p, a);
  *p++ = ' ';
  p = put_short_operands<kOpChar[O]>(p, a, b);
  std::memcpy(p, end.text, sizeof end.text);
  return p + end.size;
}

// The whole report by the console's line_room() and put_line(), then the
// click and the key.
template <int O>
void through_console(const char* steps, std::size_t len, std::int32_t a, std::int32_t b);

extern template void through_console<0>(const char*, std::size_t, std::int32_t, std::int32_t);
extern template void through_console<1>(const char*, std::size_t, std::int32_t, std::int32_t);
extern template void through_console<2>(const char*, std::size_t, std::int32_t, std::int32_t);

}  // namespace report_line

// The report of combination number `number`: sets l to it, prints its line,
// clicks and waits for a key; ESC prints the running total and ends the
// program. The line's operation text is the first len characters of steps
// (the steps taken above the last, len <= 76, steps holding
// kStepsSoFarRoom characters) and the last step, the operation O (0 sum, 1
// difference, 2 product) on a and b. Where the console answers at once and
// takes the line straight into its output buffer, that is all done here,
// inline. (Most reports of a search are made the short way, form_short.)
template <int O>
[[gnu::always_inline]] inline void report(std::int32_t number, const char* steps, std::size_t len,
                                          std::int32_t a, std::int32_t b) {
  l = number;
  LineSpace* const space = console().line_space();
  if (space != nullptr && space->next <= space->last) {
    space->next = report_line::form<O>(space->next, number, steps, len, a, b);
    ++l2;
    return;
  }
  report_line::through_console<O>(steps, len, a, b);
}

}  // namespace velundra
