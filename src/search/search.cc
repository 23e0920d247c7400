#include "search/search.h"

#include "search/block_filter.h"
#include "search/report.h"
#include "shared/arith.h"
#include "shared/pairs.h"
#include "shared/state.h"

namespace velundra {

namespace {

// Level N: each pair in order, each operation in order, the new value first in
// the list handed down. The pair table is fixed at compile time, so every
// level is a fixed sequence of calls.
template <int N, typename Below>
inline void each_choice(const std::int32_t (&v)[N], Below below) {
  for (const PositionPair pair : kPairs<N>) {
    std::int32_t next[N - 1] = {};
    for (int o = 0; o < 3; ++o) {
      next_list(v, pair, apply_op(o, v[pair.i], v[pair.j]), next);
      below(next);
    }
  }
}

inline void test(std::int32_t value, int o) {
  if (value == usayi) report(o);
  ++l;
}

void f3_of(const std::int32_t (&w)[3]) { f3(w[0], w[1], w[2]); }

// Level 4 tested one by one, every one of its 486 calculations.
void f4_plain(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  const std::int32_t v[4] = {a, b, c, d};
  each_choice(v, f3_of);
}

}  // namespace

void f2(std::int32_t a, std::int32_t b) {
  test(sum32(a, b), 0);
  test(absdiff32(a, b), 1);
  test(prod32(a, b), 2);
}

void f3(std::int32_t a, std::int32_t b, std::int32_t c) {
  const std::int32_t v[3] = {a, b, c};
  each_choice(v, [](const std::int32_t(&w)[2]) { f2(w[0], w[1]); });
}

void f4(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  const std::int32_t v[4] = {a, b, c, d};
  std::uint32_t hits = level3_hits(v, usayi);
  if (hits == 0) {
    l += calculations_below(4);
    return;
  }
  // Only the lists of three that can reach the target are tested one by one;
  // the others are counted past.
  each_choice(v, [&hits](const std::int32_t(&w)[3]) {
    if (hits & 1u)
      f3_of(w);
    else
      l += calculations_below(3);
    hits >>= 1;
  });
}

void f5(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e) {
  const std::int32_t v[5] = {a, b, c, d, e};
  each_choice(v, [](const std::int32_t(&w)[4]) { f4(w[0], w[1], w[2], w[3]); });
}

void f6(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e,
        std::int32_t f) {
  const std::int32_t v[6] = {a, b, c, d, e, f};
  each_choice(v, [](const std::int32_t(&w)[5]) { f5(w[0], w[1], w[2], w[3], w[4]); });
}

void f6_plain(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e,
              std::int32_t f) {
  const std::int32_t v[6] = {a, b, c, d, e, f};
  each_choice(v, [](const std::int32_t(&w)[5]) {
    each_choice(w, [](const std::int32_t(&x)[4]) { f4_plain(x[0], x[1], x[2], x[3]); });
  });
}

}  // namespace velundra
