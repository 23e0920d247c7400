#include "solution_text/decoder.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "shared/arith.h"
#include "shared/pairs.h"
#include "shared/state.h"
#include "solution_text/step_text.h"

namespace velundra {

namespace {

// Where the next step text goes in islemstr. The length is taken once per
// decoding instead of once per step.
struct Cursor {
  std::size_t n;
};

// Appends the step text s of length len at the cursor; what would not fit is
// cut, never written past the end.
void append_step(Cursor& at, const char (&s)[kStepTextSize], std::size_t len) {
  const std::size_t room = kIslemstrSize - 1 - at.n;
  if (room >= kStepTextSize) {
    // The whole buffer, terminator included, in one fixed-size copy.
    std::memcpy(islemstr + at.n, s, kStepTextSize);
    at.n += len;
    return;
  }
  const std::size_t k = len < room ? len : room;
  std::memcpy(islemstr + at.n, s, k);
  at.n += k;
  islemstr[at.n] = '\0';
}

void decode(Cursor& at, std::int32_t reml, const std::int32_t (&v)[2]) {
  // Numbers outside 1 to 3 never come from the search; keep them to a sum,
  // a difference or a product all the same.
  const int o = reml >= 1 && reml <= 3 ? reml - 1 : (((reml - 1) % 3) + 3) % 3;
  char s[kStepTextSize];
  append_step(at, s, write_step_text(s, v[0], v[1], kOpChar[o]));
}

template <int N>
void decode(Cursor& at, std::int32_t reml, const std::int32_t (&v)[N]);

// Choice K of a level with N values: its pair, its operation and the list it
// hands down are all fixed when this is compiled.
template <int N, int K>
void decode_choice(Cursor& at, std::int32_t rem, const std::int32_t (&v)[N]) {
  constexpr PositionPair pair = kPairs<N>[K / 3];
  constexpr int o = K % 3;
  char s[kStepTextSize];
  append_step(at, s, write_step_text(s, v[pair.i], v[pair.j], kOpChar[o]));
  std::int32_t next[N - 1] = {};
  next_list(v, pair, apply_op(o, v[pair.i], v[pair.j]), next);
  decode(at, rem, next);
}

template <int N>
using ChoiceFn = void (*)(Cursor&, std::int32_t, const std::int32_t (&)[N]);

template <int N, int... K>
constexpr auto choice_table(std::integer_sequence<int, K...>) {
  return std::array<ChoiceFn<N>, sizeof...(K)>{&decode_choice<N, K>...};
}

// One level with N values in play (6 down to 3): picks the choice that reml
// names, writes its step and hands the rest of the number down.
template <int N>
void decode(Cursor& at, std::int32_t reml, const std::int32_t (&v)[N]) {
  constexpr std::int32_t radix = calculations_below(N - 1);
  constexpr int choices = 3 * static_cast<int>(pair_count(N));
  static constexpr auto kChoices = choice_table<N>(std::make_integer_sequence<int, choices>{});
  std::ldiv_t lt;
  lt.quot = reml / radix;
  lt.rem = reml % radix;
  if (lt.rem <= 0) {
    lt.rem += radix;
    --lt.quot;
  }
  // Out of range only for numbers that the search never reports.
  if (lt.quot < 0 || lt.quot >= choices) lt.quot = ((lt.quot % choices) + choices) % choices;
  kChoices[static_cast<std::size_t>(lt.quot)](at, static_cast<std::int32_t>(lt.rem), v);
}

template <int N>
std::size_t decode_into_islemstr(std::int32_t reml, const std::int32_t (&v)[N]) {
  Cursor at{strnlen(islemstr, kIslemstrSize - 1)};
  decode(at, reml, v);
  return at.n;
}

}  // namespace

std::size_t decode_operation_text(std::int32_t reml, const std::int32_t (&six)[6]) {
  return decode_into_islemstr(reml, six);
}

void struret2(std::int32_t reml, std::int32_t a, std::int32_t b) {
  decode_into_islemstr<2>(reml, {a, b});
}

void struret3(std::int32_t reml, std::int32_t a, std::int32_t b, std::int32_t c) {
  decode_into_islemstr<3>(reml, {a, b, c});
}

void struret4(std::int32_t reml, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  decode_into_islemstr<4>(reml, {a, b, c, d});
}

void struret5(std::int32_t reml, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
              std::int32_t e) {
  decode_into_islemstr<5>(reml, {a, b, c, d, e});
}

void struret6(std::int32_t reml, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
              std::int32_t e, std::int32_t f) {
  decode_into_islemstr<6>(reml, {a, b, c, d, e, f});
}

}  // namespace velundra
