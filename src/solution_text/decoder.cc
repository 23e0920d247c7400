#include "solution_text/decoder.h"

#include <cstdlib>

#include "shared/arith.h"
#include "shared/pairs.h"
#include "shared/state.h"
#include "solution_text/step_text.h"

namespace velundra {

namespace {

// Appends s to islemstr; what would not fit is cut, never written past the end.
void append_step(const char (&s)[kStepTextSize]) {
  std::size_t n = 0;
  while (n + 1 < kIslemstrSize && islemstr[n] != '\0') ++n;
  for (std::size_t k = 0; s[k] != '\0' && n + 1 < kIslemstrSize; ++k) islemstr[n++] = s[k];
  islemstr[n] = '\0';
}

// One level with N values in play (6 down to 3): picks the choice that reml
// names, writes its step and hands the rest of the number down.
template <int N, typename Below>
void decode_level(std::int32_t reml, const std::int32_t (&v)[N], Below below) {
  constexpr std::int32_t radix = calculations_below(N - 1);
  std::ldiv_t lt = std::ldiv(reml, radix);
  if (lt.rem == 0) {
    lt.rem = radix;
    --lt.quot;
  }
  // Numbers outside 1 to 656,100 never come from the search; keep even those
  // inside the list of choices.
  constexpr long choices = 3 * static_cast<long>(pair_count(N));
  const long k = ((lt.quot % choices) + choices) % choices;
  const PositionPair pair = kPairs<N>[static_cast<std::size_t>(k / 3)];
  const int o = static_cast<int>(k % 3);

  char s[kStepTextSize];
  struret(s, v[pair.i], v[pair.j], kOpChar[o]);
  append_step(s);

  std::int32_t next[N - 1];
  next_list(v, pair, apply_op(o, v[pair.i], v[pair.j]), next);
  below(static_cast<std::int32_t>(lt.rem), next);
}

}  // namespace

void struret2(std::int32_t reml, std::int32_t a, std::int32_t b) {
  const int o = (((reml - 1) % 3) + 3) % 3;
  char s[kStepTextSize];
  struret(s, a, b, kOpChar[o]);
  append_step(s);
}

void struret3(std::int32_t reml, std::int32_t a, std::int32_t b, std::int32_t c) {
  const std::int32_t v[3] = {a, b, c};
  decode_level(reml, v, [](std::int32_t r, const std::int32_t (&w)[2]) { struret2(r, w[0], w[1]); });
}

void struret4(std::int32_t reml, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  const std::int32_t v[4] = {a, b, c, d};
  decode_level(reml, v,
               [](std::int32_t r, const std::int32_t (&w)[3]) { struret3(r, w[0], w[1], w[2]); });
}

void struret5(std::int32_t reml, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
              std::int32_t e) {
  const std::int32_t v[5] = {a, b, c, d, e};
  decode_level(reml, v, [](std::int32_t r, const std::int32_t (&w)[4]) {
    struret4(r, w[0], w[1], w[2], w[3]);
  });
}

void struret6(std::int32_t reml, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
              std::int32_t e, std::int32_t f) {
  const std::int32_t v[6] = {a, b, c, d, e, f};
  decode_level(reml, v, [](std::int32_t r, const std::int32_t (&w)[5]) {
    struret5(r, w[0], w[1], w[2], w[3], w[4]);
  });
}

}  // namespace velundra
