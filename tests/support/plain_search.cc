/*
 * Tries the calculations depth first: each level takes every pair and operation, puts the result
 * in a list one shorter and descends, down to two values, where test compares and counts. The Walk
 * carries the run and one shared step buffer.
 */
#include "support/plain_search.h"

#include <cstddef>

#include "search/report.h"
#include "shared/arith.h"
#include "shared/pairs.h"
#include "shared/state.h"
#include "solution_text/step_text.h"

namespace velundra::testing {

namespace {

// The run and the step texts of the calculation being tried.
struct Walk {
  SearchContext& run;
  char steps[kStepsSoFarRoom];
};

template <int O>
void test(Walk& w, std::int32_t value, std::size_t len, std::int32_t a, std::int32_t b) {
  // Checked before the count moves on, so a report carries this calculation's own number.
  if (value == w.run.usayi) {
    ReportLine line = {0, O, w.steps, len, a, b};
    report<O>(w.run, console(), line, w.run.l);
  }
  w.run.l = sum32(w.run.l, 1);
}

template <int N>
void level(Walk& w, const std::int32_t (&v)[N], std::size_t len) {
  if constexpr (N == 2) {
    test<0>(w, sum32(v[0], v[1]), len, v[0], v[1]);
    test<1>(w, absdiff32(v[0], v[1]), len, v[0], v[1]);
    test<2>(w, prod32(v[0], v[1]), len, v[0], v[1]);
  } else {
    for (const PositionPair pair : kPairs<N>) {
      for (int o = 0; o < 3; ++o) {
        const std::int32_t x = v[pair.i], y = v[pair.j];
        std::int32_t next[N - 1] = {};
        next_list(v, pair, apply_op(o, x, y), next);
        // Siblings overwrite the same place, since len itself doesn't change here. The last step
        // never enters the buffer; report gets its operands instead.
        level(w, next, len + write_step_text(w.steps + len, x, y, kOpChar[o]));
      }
    }
  }
}

}  // namespace

void f6_plain(SearchContext& run, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
              std::int32_t e, std::int32_t f) {
  Walk w{run, {}};
  level<6>(w, {a, b, c, d, e, f}, 0);
}

}  // namespace velundra::testing
