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

// The step texts of the calculation being tried, one per level above the
// last, each level writing its own after those of the levels above as it
// descends: a report adds only its last step. A level writes its text only
// where something below it can reach the target.
char steps[kStepsSoFarRoom];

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
[[gnu::always_inline]] inline std::size_t step_after(std::size_t len, std::int32_t x,
                                                     std::int32_t y, Choice<K>) {
  return len + write_step_text(steps + len, x, y, kOpChar[K % 3]);
}

// The three tests of the last level, on a and b, numbered first to first + 2.
// steps holds the len characters of the steps above.
inline void level2(std::int32_t a, std::int32_t b, std::size_t len, std::int32_t first,
                   std::int32_t t) {
  if (sum32(a, b) == t) report<0>(first, steps, len, a, b);
  if (absdiff32(a, b) == t) report<1>(sum32(first, 1), steps, len, a, b);
  if (prod32(a, b) == t) report<2>(sum32(first, 2), steps, len, a, b);
}

// The end of the line of every report of this search, the short way
// (report_line::TargetEnd), set where the search begins.
report_line::TargetEnd target_end;

// The reports of the list of two (a, b) that the step Op3 on x and y leaves,
// the steps above taking len characters of steps: bit o of `tests` set where
// the last step's operation o reaches the target, numbered first + o. The
// step is written after the steps above and each line reported the general
// way.
template <char Op3>
[[gnu::noinline]] void reports_in_general(std::int32_t x, std::int32_t y, std::int32_t a,
                                          std::int32_t b, std::size_t len, std::int32_t first,
                                          unsigned tests) {
  const std::size_t len3 = len + write_step_text(steps + len, x, y, Op3);
  if (tests & 1u) report<0>(first, steps, len3, a, b);
  if (tests & 2u) report<1>(sum32(first, 1), steps, len3, a, b);
  if (tests & 4u) report<2>(sum32(first, 2), steps, len3, a, b);
}

// What the reports of one call of level 3 share the short way: the head of
// its numbers and the length of the steps above.
struct ShortWay {
  const report_line::NumberHead& head;
  std::size_t len;
};

// The head of the numbers of the last call of level 3 that had one: the
// calls that follow mostly share its thousand.
report_line::NumberHead number_head_now;

// The line of a report the short way (report_line::form_short), where the
// console takes lines straight; counts the report. False, and nothing
// written, where the buffer has no room for the line.
template <int O, char Op3>
[[gnu::always_inline]] inline bool short_line(LineSpace& space, const ShortWay& at,
                                              std::uint32_t low, std::uint32_t x, std::uint32_t y,
                                              std::uint32_t a, std::uint32_t b) {
  if (space.next > space.last) return false;
  space.next = report_line::form_short<O, Op3>(space.next, at.head, low, steps, at.len, x, y, a, b,
                                               target_end);
  ++l2;
  return true;
}

// The same as reports_in_general, the short way: the console takes lines
// straight, the values x, y, a and b are below kShortValues, the numbers
// those of at.head (the first at.head.low[low]) and the target short
// (report_line::form_short). Most reports are made here; l is left to the
// level called on its own, which sets it at the end, since nothing reads it
// between reports where the console answers at once. Out of line: the tests
// that match nothing stay short.
template <char Op3>
[[gnu::noinline]] void reports_the_short_way(std::uint32_t x, std::uint32_t y, std::uint32_t a,
                                             std::uint32_t b, std::uint32_t low, unsigned tests,
                                             const ShortWay& at) {
  // Level 3 found the line space there, and a console keeps it until its
  // next write, which no report here makes.
  LineSpace& space = *console().line_space();
  // Where the buffer fills, the general way goes on from that test: it
  // writes the buffer out.
  const auto general = [&](unsigned from) {
    reports_in_general<Op3>(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                            static_cast<std::int32_t>(a), static_cast<std::int32_t>(b), at.len,
                            static_cast<std::int32_t>(at.head.thousand + low), tests & from);
  };
  if ((tests & 1u) && !short_line<0, Op3>(space, at, low, x, y, a, b)) return general(7u);
  if ((tests & 2u) && !short_line<1, Op3>(space, at, low + 1, x, y, a, b)) return general(6u);
  if ((tests & 4u) && !short_line<2, Op3>(space, at, low + 2, x, y, a, b)) return general(4u);
}

// Level 3: the tests of level 2 made here, each value compared once. Where
// the console takes lines straight and the three values and the numbers are
// short, so are the operands of every step below but the new value, which
// is asked about where it matters.
[[gnu::noinline]] void level3(const std::int32_t (&v)[3], std::size_t len, std::int32_t first) {
  using report_line::kShortValues;
  constexpr std::uint32_t count = calculations_below(3);
  static constexpr report_line::NumberHead kNone = {};
  const std::int32_t t = usayi;
  const auto ufirst = static_cast<std::uint32_t>(first);
  const report_line::NumberHead* head = &kNone;
  if (console().line_space() != nullptr && target_end.size != 0 &&
      static_cast<std::uint32_t>(v[0]) < kShortValues &&
      static_cast<std::uint32_t>(v[1]) < kShortValues &&
      static_cast<std::uint32_t>(v[2]) < kShortValues) {
    if (number_head_now.size == 0 || ufirst - number_head_now.thousand > 1000 - count)
      number_head_now = report_line::number_head(ufirst, count);
    head = &number_head_now;
  }
  const ShortWay at = {*head, len};
  const std::uint32_t low = ufirst - head->thousand;
  each_choice(v, [len, first, t, low, &at](const std::int32_t(&w)[2], std::int32_t x,
                                           std::int32_t y, auto k) {
    const unsigned tests = (sum32(w[0], w[1]) == t ? 1u : 0u) |
                           (absdiff32(w[0], w[1]) == t ? 2u : 0u) |
                           (prod32(w[0], w[1]) == t ? 4u : 0u);
    if (tests == 0) return;
    if (at.head.size != 0 && static_cast<std::uint32_t>(w[0]) < kShortValues) {
      reports_the_short_way<kOpChar[k % 3]>(
          static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
          static_cast<std::uint32_t>(w[0]), static_cast<std::uint32_t>(w[1]), low + 3 * k, tests,
          at);
    } else {
      reports_in_general<kOpChar[k % 3]>(x, y, w[0], w[1], len, first_below<3>(first, k), tests);
    }
  });
}

// hits: bit k set where choice k may reach the target; the others are
// passed over.
[[gnu::noinline]] void level4(const std::int32_t (&v)[4], std::size_t len, std::uint32_t hits,
                              std::int32_t first) {
  each_choice(
      v, [len, hits, first](const std::int32_t(&w)[3], std::int32_t x, std::int32_t y, auto k) {
        if (hits & (1u << k)) level3(w, step_after(len, x, y, k), first_below<4>(first, k));
      });
}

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
void level5(const std::int32_t (&v)[5], std::size_t len, const std::uint32_t* hits,
            std::int32_t first) {
  std::uint32_t any = 0;
  for (int m = 0; m < kListsBelowFive; ++m) any |= hits[m];
  if (any == 0) return;
  each_choice(
      v, [len, hits, first](const std::int32_t(&w)[4], std::int32_t x, std::int32_t y, auto k) {
        if (const std::uint32_t h = hits[k]; h != 0)
          level4(w, step_after(len, x, y, k), h, first_below<5>(first, k));
      });
}

// All 1,350 lists of four below the six values are filtered at once, one per
// lane of the filter, before the descent; where no calculation can end as
// high as the target, nothing is.
void level6(const std::int32_t (&v)[6], std::int32_t first) {
  const std::int32_t t = usayi;
  if (!may_reach(v, t)) return;
  ListsOfFour lists;
  each_choice(v, [&lists](const std::int32_t(&w)[5], std::int32_t, std::int32_t, auto k) {
    lists_below(w, lists, k * kListsBelowFive);
  });
  fill_last_vector(lists, kListsBelowSix);
  std::uint32_t hits[kListsOfFour];
  level3_hits(lists, kListsBelowSix, t, hits);
  each_choice(v, [&hits, first](const std::int32_t(&w)[5], std::int32_t x, std::int32_t y, auto k) {
    level5(w, step_after(0, x, y, k), hits + k * kListsBelowFive, first_below<6>(first, k));
  });
}

// Every level called on its own numbers its calculations from l on and
// leaves l after the last of them.
template <int N>
void after_level(std::int32_t first) {
  l = sum32(first, calculations_below(N));
}

// What every level called on its own sets first.
void begin() { target_end = report_line::target_end(usayi); }

}  // namespace

void f2(std::int32_t a, std::int32_t b) {
  begin();
  const std::int32_t first = l;
  level2(a, b, 0, first, usayi);
  after_level<2>(first);
}

void f3(std::int32_t a, std::int32_t b, std::int32_t c) {
  begin();
  const std::int32_t first = l;
  level3({a, b, c}, 0, first);
  after_level<3>(first);
}

void f4(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  begin();
  const std::int32_t first = l;
  const std::int32_t v[4] = {a, b, c, d};
  if (const std::uint32_t hits = level3_hits(v, usayi); hits != 0) level4(v, 0, hits, first);
  after_level<4>(first);
}

void f5(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e) {
  begin();
  const std::int32_t first = l;
  const std::int32_t v[5] = {a, b, c, d, e};
  ListsOfFour lists;
  lists_below(v, lists, 0);
  fill_last_vector(lists, kListsBelowFive);
  std::uint32_t hits[kListsOfFour];
  level3_hits(lists, kListsBelowFive, usayi, hits);
  level5(v, 0, hits, first);
  after_level<5>(first);
}

void f6(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e,
        std::int32_t f) {
  begin();
  const std::int32_t first = l;
  level6({a, b, c, d, e, f}, first);
  after_level<6>(first);
}

}  // namespace velundra
