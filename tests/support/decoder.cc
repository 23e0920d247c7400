#include "support/decoder.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "shared/arith.h"
#include "shared/pairs.h"
#include "solution_text/step_text.h"

namespace velundra {

char islemstr[kIslemstrSize] = {};

namespace {

// The rare step that may not fit: formed aside and cut to the room left.
[[gnu::noinline]] std::size_t append_cut_step(std::size_t n, std::int32_t a, std::int32_t b,
                                              char tip) {
  const std::size_t room = kIslemstrSize - 1 - n;
  char s[kStepTextRoom];
  const std::size_t len = write_step_text(s, a, b, tip);
  const std::size_t k = len < room ? len : room;
  std::memcpy(islemstr + n, s, k);
  return n + k;
}

// Writes the step text of a tip b in place in islemstr after its first n
// characters and gives the new length, kept instead of measured. What would
// not fit is cut, never written past the end; islemstr is terminated once
// the whole text stands.
[[gnu::always_inline]] inline std::size_t append_step(std::size_t n, std::int32_t a, std::int32_t b,
                                                      char tip) {
  if (kIslemstrSize - 1 - n < kStepTextRoom) return append_cut_step(n, a, b, tip);
  return n + write_step_text(islemstr + n, a, b, tip);
}

// A text formed from the start of islemstr has room for the steps of levels
// 6 to 3 without asking: at most three steps of kStepTextMax stand before
// the fourth. Only the last step may come near the end.
template <int N>
inline constexpr bool kRoomForStep = N > 2 &&
                                     (6 - N) * kStepTextMax + kStepTextRoom <= kIslemstrSize - 1;

template <int N>
std::size_t decode_below(std::size_t n, std::uint32_t x, const std::int32_t (&v)[N]);

// Choice K of a level with N values, 6 to 3: its pair, its operation and
// the list it hands down are all fixed when this is compiled. x is the
// number within the block of the list below.
template <int N, int K>
std::size_t decode_choice(std::size_t n, std::uint32_t x, const std::int32_t (&v)[N]) {
  constexpr PositionPair pair = kPairs<N>[K / 3];
  constexpr int o = K % 3;
  static_assert(kRoomForStep<N>);
  n += write_step_text(islemstr + n, v[pair.i], v[pair.j], kOpChar[o]);
  std::int32_t next[N - 1] = {};
  next_list(v, pair, apply_op(o, v[pair.i], v[pair.j]), next);
  return decode_below(n, x, next);
}

template <int N>
using ChoiceFn = std::size_t (*)(std::size_t, std::uint32_t, const std::int32_t (&)[N]);

template <int N, int... K>
constexpr auto choice_table(std::integer_sequence<int, K...>) {
  return std::array<ChoiceFn<N>, sizeof...(K)>{&decode_choice<N, K>...};
}

// Level N from a number within its block counted from 0, 0 to
// calculations_below(N) - 1: the choice is the quotient by the count below
// one choice, the remainder is the number below. Gives the length of
// islemstr afterwards.
template <int N>
std::size_t decode_below(std::size_t n, std::uint32_t x, const std::int32_t (&v)[N]) {
  if constexpr (N == 2) {
    // The last step, written where the level above is, one copy per
    // operation.
    if (x == 0) return append_step(n, v[0], v[1], '+');
    if (x == 1) return append_step(n, v[0], v[1], '-');
    return append_step(n, v[0], v[1], '*');
  } else {
    constexpr int choices = 3 * static_cast<int>(pair_count(N));
    static constexpr auto kChoices = choice_table<N>(std::make_integer_sequence<int, choices>{});
    constexpr auto radix = static_cast<std::uint32_t>(calculations_below(N - 1));
    return kChoices[x / radix](n, x % radix, v);
  }
}

// Level N from the number reml as the level routines take it, 1 to
// calculations_below(N), which is the number below counted from 1, into
// islemstr from its start; gives the length of the text. Numbers outside
// that never come from the search; the first division keeps them to a
// choice all the same.
template <int N>
std::size_t decode(std::int32_t reml, const std::int32_t (&v)[N]) {
  constexpr std::size_t n = 0;
  if (reml >= 1 && reml <= calculations_below(N))
    return decode_below(n, static_cast<std::uint32_t>(reml - 1), v);
  if constexpr (N == 2) {
    const int o = (((reml - 1) % 3) + 3) % 3;
    return decode_below(n, static_cast<std::uint32_t>(o), v);
  } else {
    constexpr std::int32_t radix = calculations_below(N - 1);
    constexpr int choices = 3 * static_cast<int>(pair_count(N));
    std::ldiv_t lt;
    lt.quot = reml / radix;
    lt.rem = reml % radix;
    if (lt.rem <= 0) {
      lt.rem += radix;
      --lt.quot;
    }
    if (lt.quot < 0 || lt.quot >= choices) lt.quot = ((lt.quot % choices) + choices) % choices;
    // From here on the number is in range: lt.rem is 1 to radix.
    const auto x = static_cast<std::uint32_t>(lt.quot) * static_cast<std::uint32_t>(radix) +
                   static_cast<std::uint32_t>(lt.rem - 1);
    return decode_below(n, x, v);
  }
}

// Empty, as a run starts it: the text is formed from its start. A text that
// is there already is set aside, and the new one put after it, cut to the
// room left.
template <int N>
std::size_t decode_into_islemstr(std::int32_t reml, const std::int32_t (&v)[N]) {
  if (islemstr[0] == '\0') {
    const std::size_t n = decode(reml, v);
    islemstr[n] = '\0';
    return n;
  }
  char joined[2 * kIslemstrSize];
  const std::size_t before = strnlen(islemstr, kIslemstrSize - 1);
  std::memcpy(joined, islemstr, before);
  const std::size_t added = decode(reml, v);
  std::memcpy(joined + before, islemstr, added);
  const std::size_t n = before + added < kIslemstrSize - 1 ? before + added : kIslemstrSize - 1;
  std::memcpy(islemstr, joined, n);
  islemstr[n] = '\0';
  return n;
}

}  // namespace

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
