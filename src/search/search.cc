#include "search/search.h"

#include <cstddef>
#include <utility>

#include "search/block_filter.h"
#include "search/report.h"
#include "shared/arith.h"
#include "shared/pairs.h"
#include "shared/state.h"
#include "solution_text/step_text.h"

namespace velundra {

namespace {

// The step texts of the calculation being tried, one per level above the
// last, each level writing its own after those of the levels above as it
// descends: a report adds only its last step. A level writes its text only
// where something below it can reach the target.
char steps[kStepsSoFarRoom];

// Level N: each pair in order, each operation in order, the new value first in
// the list handed down. Every pair and operation is fixed when this is
// compiled, so every level is a fixed sequence of calls. below(next, x, y, o)
// is told the step: operation o on the values x and y.
template <int N, int P, typename Below>
[[gnu::always_inline]] inline void choices_of_pair(const std::int32_t (&v)[N], Below& below) {
  constexpr PositionPair pair = kPairs<N>[P];
  const std::int32_t x = v[pair.i], y = v[pair.j];
  std::int32_t next[N - 1] = {};
  next_list(v, pair, sum32(x, y), next);
  below(next, x, y, 0);
  next[0] = absdiff32(x, y);
  below(next, x, y, 1);
  next[0] = prod32(x, y);
  below(next, x, y, 2);
}

template <int N, typename Below, int... P>
[[gnu::always_inline]] inline void each_pair(const std::int32_t (&v)[N], Below& below,
                                             std::integer_sequence<int, P...>) {
  (choices_of_pair<N, P>(v, below), ...);
}

template <int N, typename Below>
[[gnu::always_inline]] inline void each_choice(const std::int32_t (&v)[N], Below below) {
  each_pair(v, below, std::make_integer_sequence<int, static_cast<int>(pair_count(N))>{});
}

// The text of the step before level below, after the n characters of the
// steps above it; gives the length of them all.
inline std::size_t step_after(std::size_t n, std::int32_t x, std::int32_t y, int o) {
  return n + write_step_text(steps + n, x, y, kOpChar[o]);
}

template <int O>
inline void test(std::int32_t value, std::size_t n, std::int32_t a, std::int32_t b) {
  if (value == usayi) report<O>(steps, n, a, b);
  ++l;
}

void level2(std::int32_t a, std::int32_t b, std::size_t n) {
  test<0>(sum32(a, b), n, a, b);
  test<1>(absdiff32(a, b), n, a, b);
  test<2>(prod32(a, b), n, a, b);
}

[[gnu::noinline]] void level3(const std::int32_t (&v)[3], std::size_t n) {
  each_choice(v, [n](const std::int32_t(&w)[2], std::int32_t x, std::int32_t y, int o) {
    // The three tests of level 2, made here first: the step text before them
    // is written only where one of them matches.
    const std::int32_t t = usayi;
    const std::int32_t sum = sum32(w[0], w[1]), diff = absdiff32(w[0], w[1]),
                       prod = prod32(w[0], w[1]);
    if (sum != t && diff != t && prod != t) {
      l += calculations_below(2);
      return;
    }
    const std::size_t n3 = step_after(n, x, y, o);
    test<0>(sum, n3, w[0], w[1]);
    test<1>(diff, n3, w[0], w[1]);
    test<2>(prod, n3, w[0], w[1]);
  });
}

// hits: bit k set where choice k may reach the target; the others are
// counted past.
[[gnu::noinline]] void level4(const std::int32_t (&v)[4], std::size_t n, std::uint32_t hits) {
  each_choice(v, [n, &hits](const std::int32_t(&w)[3], std::int32_t x, std::int32_t y, int o) {
    if (hits & 1u)
      level3(w, step_after(n, x, y, o));
    else
      l += calculations_below(3);
    hits >>= 1;
  });
}

constexpr std::uint32_t kEveryChoice = (1u << kTriples) - 1;

constexpr int kListsBelowFive = 3 * static_cast<int>(pair_count(5));
constexpr int kListsBelowSix = 3 * static_cast<int>(pair_count(6)) * kListsBelowFive;
static_assert(kListsBelowSix <= kListsOfFour);

// The three lists of four of pair P of a list of five, in lanes first + 3P
// to first + 3P + 2: everything else about them is fixed when this is
// compiled.
template <int P>
[[gnu::always_inline]] inline void lists_of_pair(const std::int32_t (&v)[5], ListsOfFour& lists,
                                                 int first) {
  constexpr PositionPair pair = kPairs<5>[P];
  constexpr auto rest = untouched<5>(pair);
  for (int o = 0; o < 3; ++o) {
    const int lane = first + 3 * P + o;
    lists.v[0][lane] = apply_op(o, v[pair.i], v[pair.j]);
    for (int k = 0; k < 3; ++k) lists.v[k + 1][lane] = v[rest[static_cast<std::size_t>(k)]];
  }
}

template <int... P>
[[gnu::always_inline]] inline void lists_of_pairs(const std::int32_t (&v)[5], ListsOfFour& lists,
                                                  int first, std::integer_sequence<int, P...>) {
  (lists_of_pair<P>(v, lists, first), ...);
}

// The 30 lists of four below the list of five, in lanes first to first + 29.
[[gnu::noinline]] void lists_below(const std::int32_t (&v)[5], ListsOfFour& lists, int first) {
  lists_of_pairs(v, lists, first,
                 std::make_integer_sequence<int, static_cast<int>(pair_count(5))>{});
}

// The lanes after `count` up to a whole vector, so that the filter reads
// only values that were set.
void fill_last_vector(ListsOfFour& lists, int count) {
  for (int k = count; k % kVectorLanes != 0 && k < kListsOfFour; ++k)
    for (auto& values : lists.v) values[k] = 0;
}

// Level 5 with the filter's hits of its 30 lists of four.
void level5(const std::int32_t (&v)[5], std::size_t n, const std::uint32_t* hits) {
  std::uint32_t any = 0;
  for (int m = 0; m < kListsBelowFive; ++m) any |= hits[m];
  if (any == 0) {
    l += calculations_below(5);
    return;
  }
  int k = 0;
  each_choice(v, [n, hits, &k](const std::int32_t(&w)[4], std::int32_t x, std::int32_t y, int o) {
    const std::uint32_t h = hits[k++];
    if (h != 0)
      level4(w, step_after(n, x, y, o), h);
    else
      l += calculations_below(4);
  });
}

// All 1,350 lists of four below the six values are filtered at once, one per
// lane of the filter, before the descent.
void level6(const std::int32_t (&v)[6], std::size_t n) {
  ListsOfFour lists;
  int first = 0;
  each_choice(v, [&lists, &first](const std::int32_t(&w)[5], std::int32_t, std::int32_t, int) {
    lists_below(w, lists, first);
    first += kListsBelowFive;
  });
  fill_last_vector(lists, kListsBelowSix);
  std::uint32_t hits[kListsOfFour];
  level3_hits(lists, kListsBelowSix, usayi, hits);
  first = 0;
  each_choice(v,
              [n, &hits, &first](const std::int32_t(&w)[5], std::int32_t x, std::int32_t y, int o) {
                level5(w, step_after(n, x, y, o), hits + first);
                first += kListsBelowFive;
              });
}

}  // namespace

void f2(std::int32_t a, std::int32_t b) { level2(a, b, 0); }

void f3(std::int32_t a, std::int32_t b, std::int32_t c) { level3({a, b, c}, 0); }

void f4(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  const std::int32_t v[4] = {a, b, c, d};
  const std::uint32_t hits = level3_hits(v, usayi);
  if (hits == 0)
    l += calculations_below(4);
  else
    level4(v, 0, hits);
}

void f5(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e) {
  const std::int32_t v[5] = {a, b, c, d, e};
  ListsOfFour lists;
  lists_below(v, lists, 0);
  fill_last_vector(lists, kListsBelowFive);
  std::uint32_t hits[kListsOfFour];
  level3_hits(lists, kListsBelowFive, usayi, hits);
  level5(v, 0, hits);
}

void f6(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e,
        std::int32_t f) {
  level6({a, b, c, d, e, f}, 0);
}

void f6_plain(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e,
              std::int32_t f) {
  const std::int32_t v[6] = {a, b, c, d, e, f};
  each_choice(v, [](const std::int32_t(&w)[5], std::int32_t x, std::int32_t y, int o) {
    const std::size_t n6 = step_after(0, x, y, o);
    each_choice(w, [n6](const std::int32_t(&w4)[4], std::int32_t x5, std::int32_t y5, int o5) {
      level4(w4, step_after(n6, x5, y5, o5), kEveryChoice);
    });
  });
}

}  // namespace velundra
