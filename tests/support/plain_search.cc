/*
 * Tries all three operations on the pairs of each list, recursing on the shortened list until two
 * values remain. The step texts gather in one shared buffer on the way down. The counter l must be
 * set before the call.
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

char steps[kStepsSoFarRoom];

template <int O>
void test(std::int32_t value, std::size_t len, std::int32_t a, std::int32_t b) {
  if (value == usayi) report<O>(l, steps, len, a, b);
  // Counts misses too, and only after the report, which thus sees this calculation's own number.
  l = sum32(l, 1);
}

template <int N>
void level(const std::int32_t (&v)[N], std::size_t len) {
  if constexpr (N == 2) {
    test<0>(sum32(v[0], v[1]), len, v[0], v[1]);
    test<1>(absdiff32(v[0], v[1]), len, v[0], v[1]);
    test<2>(prod32(v[0], v[1]), len, v[0], v[1]);
  } else {
    for (const PositionPair pair : kPairs<N>) {
      for (int o = 0; o < 3; ++o) {
        const std::int32_t x = v[pair.i], y = v[pair.j];
        std::int32_t next[N - 1] = {};
        next_list(v, pair, apply_op(o, x, y), next);
        // Siblings write at the same offset, so nothing needs undoing.
        level(next, len + write_step_text(steps + len, x, y, kOpChar[o]));
      }
    }
  }
}

}  // namespace

void f6_plain(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e,
              std::int32_t f) {
  level<6>({a, b, c, d, e, f}, 0);
}

}  // namespace velundra::testing
