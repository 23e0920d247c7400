#include "search/largest_value.h"

namespace velundra {

std::int64_t largest_final_value(const std::int32_t (&six)[6]) {
  constexpr unsigned kAll = (1u << 6) - 1;
  // largest[s]: the largest value a calculation over the values in the set s
  // (bit k for value k) ends on, held at kNoBound once it reaches that; the
  // sums and products of two such stay below 2^63.
  std::int64_t largest[kAll + 1] = {};
  for (unsigned k = 0; k < 6; ++k) {
    if (six[k] < 0) return kNoBound;
    largest[1u << k] = six[k];
  }
  for (unsigned s = 1; s <= kAll; ++s) {
    if ((s & (s - 1)) == 0) continue;  // a single value
    // Each split of s into two parts once: the part with s's lowest value
    // goes first.
    const unsigned low = s & (0u - s);
    std::int64_t best = 0;
    for (unsigned part = (s - 1) & s; part != 0; part = (part - 1) & s) {
      if ((part & low) == 0) continue;
      const std::int64_t x = largest[part], y = largest[s & ~part];
      const std::int64_t v = x + y > x * y ? x + y : x * y;
      if (v > best) best = v;
    }
    largest[s] = best < kNoBound ? best : kNoBound;
  }
  return largest[kAll];
}

}  // namespace velundra
