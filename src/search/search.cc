#include "search/search.h"

#include <cstddef>
#include <type_traits>
#include <utility>

#include "search/block_filter.h"
#include "search/largest_value.h"
#include "search/report.h"
#include "shared/arith.h"
#include "shared/pairs.h"
#include "shared/state.h"
#include "solution_text/step_text.h"

namespace velundra {

namespace {

// One search under way: the run it counts in, the console it reports to,
// and the line of its reports, whose steps are the step texts of the
// calculation being tried, one per level above the last, each level writing
// its own after those of the levels above as it descends: a report adds
// only its last step. A level writes its text only where something below it
// can reach the target.
struct Descent {
  Descent(SearchContext& r, Console& o) : run(r), out(o) {}
  Descent(const Descent&) = delete;
  Descent& operator=(const Descent&) = delete;
  SearchContext& run;
  Console& out;
  char steps[kStepsSoFarRoom] = {};
  ReportLine line = {0, 0, steps, 0, 0, 0};
};

// The choice index K (3 x pair + operation) of a level, known when this is
// compiled.
template <int K>
using Choice = std::integral_constant<int, K>;

// A level with N values in play: each pair in order, each operation in order,
// the new value first in the list handed down. Every pair and operation is
// fixed when this is compiled, so every level is a fixed sequence of calls.
// below(next, x, y, Choice<K>) is told the step: operation K % 3 on the
// values x and y.
template <int N, int P, typename Below>
[[gnu::always_inline]] inline void choices_of_pair(const std::int32_t (&v)[N], Below& below) {
  constexpr PositionPair pair = kPairs<N>[P];
  const std::int32_t x = v[pair.i], y = v[pair.j];
  std::int32_t next[N - 1] = {};
  next_list(v, pair, sum32(x, y), next);
  below(next, x, y, Choice<3 * P>{});
  next[0] = absdiff32(x, y);
  below(next, x, y, Choice<3 * P + 1>{});
  next[0] = prod32(x, y);
  below(next, x, y, Choice<3 * P + 2>{});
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

// The combination numbers below choice K of a level with N values start at
// first + K times the calculations below one list of N - 1 values (wrapping:
// a search may start anywhere).
template <int N, int K>
std::int32_t first_below(std::int32_t first, Choice<K>) {
  return sum32(first, K * calculations_below(N - 1));
}

// The text of the step before the level below, after the len characters of
// the steps above it; gives the length of them all.
template <int K>
[[gnu::always_inline]] inline std::size_t step_after(Descent& d, std::size_t len, std::int32_t x,
                                                     std::int32_t y, Choice<K>) {
  return len + write_step_text(d.steps + len, x, y, kOpChar[K % 3]);
}

// The reports of the list of two (a, b) below the len characters of
// d.steps, numbered first on: bit o of `tests` set where the last step's
// operation o reaches the target.
[[gnu::always_inline]] inline void reports_of(Descent& d, std::int32_t a, std::int32_t b,
                                              std::size_t len, std::int32_t first, unsigned tests) {
  ReportLine& line = d.line;
  line.len = len;
  line.a = a;
  line.b = b;
  if (tests & 1u) report<0>(d.run, d.out, line, first);
  if (tests & 2u) report<1>(d.run, d.out, line, sum32(first, 1));
  if (tests & 4u) report<2>(d.run, d.out, line, sum32(first, 2));
}

// Bit o set where operation o on a and b gives t.
inline unsigned matches(std::int32_t a, std::int32_t b, std::int32_t t) {
  return (sum32(a, b) == t ? 1u : 0u) | (absdiff32(a, b) == t ? 2u : 0u) |
         (prod32(a, b) == t ? 4u : 0u);
}

// The three tests of the last level, on a and b, numbered first to first + 2.
// d.steps holds the len characters of the steps above.
inline void level2(Descent& d, std::int32_t a, std::int32_t b, std::size_t len,
                   std::int32_t first) {
  if (const unsigned tests = matches(a, b, d.run.usayi); tests != 0)
    reports_of(d, a, b, len, first, tests);
}

// Level 3: the tests of level 2 made here, each value compared once. The
// step of a choice with a match is written after the steps above once for
// all its reports.
[[gnu::noinline]] void level3(Descent& d, const std::int32_t (&v)[3], std::size_t len,
                              std::int32_t first) {
  const std::int32_t t = d.run.usayi;
  each_choice(
      v, [&d, len, first, t](const std::int32_t(&w)[2], std::int32_t x, std::int32_t y, auto k) {
        if (const unsigned tests = matches(w[0], w[1], t); tests != 0)
          reports_of(d, w[0], w[1], len + write_step_text(d.steps + len, x, y, kOpChar[k % 3]),
                     first_below<3>(first, k), tests);
      });
}

// hits: bit k set where choice k may reach the target; the others are
// passed over.
[[gnu::noinline]] void level4(Descent& d, const std::int32_t (&v)[4], std::size_t len,
                              std::uint32_t hits, std::int32_t first) {
  each_choice(
      v, [&d, len, hits, first](const std::int32_t(&w)[3], std::int32_t x, std::int32_t y, auto k) {
        if (hits & (1u << k)) level3(d, w, step_after(d, len, x, y, k), first_below<4>(first, k));
      });
}

constexpr int kListsBelowFive = 3 * static_cast<int>(pair_count(5));
// Level 6 filters the lists of four below 15 of its choices (five pairs) at
// a time: three batches of 450 lists, in a frame a third of the size one
// batch of all 1,350 would take, so that the search runs in a small stack.
constexpr int kChoicesPerBatch = 15;
constexpr int kListsPerBatch = kChoicesPerBatch * kListsBelowFive;
static_assert(kListsPerBatch <= kListsOfFour &&
              3 * static_cast<int>(pair_count(6)) % kChoicesPerBatch == 0);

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
void level5(Descent& d, const std::int32_t (&v)[5], std::size_t len, const std::uint32_t* hits,
            std::int32_t first) {
  std::uint32_t any = 0;
  for (int m = 0; m < kListsBelowFive; ++m) any |= hits[m];
  if (any == 0) return;
  each_choice(
      v, [&d, len, hits, first](const std::int32_t(&w)[4], std::int32_t x, std::int32_t y, auto k) {
        if (const std::uint32_t h = hits[k]; h != 0)
          level4(d, w, step_after(d, len, x, y, k), h, first_below<5>(first, k));
      });
}

// Choices 15G to 15G + 14 of level 6: their lists of four filtered at once,
// one per lane of the filter, then the descent below each.
template <int G>
[[gnu::noinline]] void level6_batch(Descent& d, const std::int32_t (&v)[6], std::int32_t first) {
  ListsOfFour lists;
  each_choice(v, [&lists](const std::int32_t(&w)[5], std::int32_t, std::int32_t, auto k) {
    if constexpr (k / kChoicesPerBatch == G)
      lists_below(w, lists, (k % kChoicesPerBatch) * kListsBelowFive);
  });
  fill_last_vector(lists, kListsPerBatch);
  std::uint32_t hits[kListsOfFour];
  level3_hits(lists, kListsPerBatch, d.run.usayi, hits);
  each_choice(
      v, [&d, &hits, first](const std::int32_t(&w)[5], std::int32_t x, std::int32_t y, auto k) {
        if constexpr (k / kChoicesPerBatch == G)
          level5(d, w, step_after(d, 0, x, y, k), hits + (k % kChoicesPerBatch) * kListsBelowFive,
                 first_below<6>(first, k));
      });
}

template <int... G>
void level6_batches(Descent& d, const std::int32_t (&v)[6], std::int32_t first,
                    std::integer_sequence<int, G...>) {
  (level6_batch<G>(d, v, first), ...);
}

// Where no calculation can end as high as the target, nothing is filtered.
void level6(Descent& d, const std::int32_t (&v)[6], std::int32_t first) {
  if (!may_reach(v, d.run.usayi)) return;
  level6_batches(d, v, first,
                 std::make_integer_sequence<int, 3 * pair_count(6) / kChoicesPerBatch>{});
}

// Every level called on its own numbers its calculations from run.l on and
// leaves run.l after the last of them.
template <int N>
void after_level(SearchContext& run, std::int32_t first) {
  run.l = sum32(first, calculations_below(N));
}

}  // namespace

void f2(SearchContext& run, std::int32_t a, std::int32_t b) {
  Descent down(run, console());
  const std::int32_t first = run.l;
  level2(down, a, b, 0, first);
  after_level<2>(run, first);
}

void f3(SearchContext& run, std::int32_t a, std::int32_t b, std::int32_t c) {
  Descent down(run, console());
  const std::int32_t first = run.l;
  level3(down, {a, b, c}, 0, first);
  after_level<3>(run, first);
}

void f4(SearchContext& run, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  Descent down(run, console());
  const std::int32_t first = run.l;
  const std::int32_t v[4] = {a, b, c, d};
  if (const std::uint32_t hits = level3_hits(v, run.usayi); hits != 0)
    level4(down, v, 0, hits, first);
  after_level<4>(run, first);
}

void f5(SearchContext& run, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
        std::int32_t e) {
  Descent down(run, console());
  const std::int32_t first = run.l;
  const std::int32_t v[5] = {a, b, c, d, e};
  ListsOfFour lists;
  lists_below(v, lists, 0);
  fill_last_vector(lists, kListsBelowFive);
  std::uint32_t hits[kListsOfFour];
  level3_hits(lists, kListsBelowFive, run.usayi, hits);
  level5(down, v, 0, hits, first);
  after_level<5>(run, first);
}

void f6(SearchContext& run, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
        std::int32_t e, std::int32_t f) {
  Descent down(run, console());
  const std::int32_t first = run.l;
  level6(down, {a, b, c, d, e, f}, first);
  after_level<6>(run, first);
}

}  // namespace velundra
