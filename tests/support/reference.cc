/*
 * Enumerates calculations by plain recursion in 64-bit arithmetic. Each step replaces a pair with
 * its result and passes on the shorter list, until two values remain and are visited. Numbers come
 * from the position in the tree, not from a counter.
 */
#include "support/reference.h"

#include <utility>
#include <vector>

namespace velundra::testing {

namespace {

std::string step(std::int64_t x, std::int64_t y, int op, std::int64_t& result) {
  static const char ops[] = "+-*";
  if (op == 1 && y > x) std::swap(x, y);
  result = op == 0 ? x + y : op == 1 ? x - y : x * y;
  return std::to_string(x) + ops[op] + std::to_string(y) + "=" + std::to_string(result) + " ";
}

// Calculations under one choice at n values: three values offer 3 pairs times 3 operations, each
// with 3 endings, so kBelow[4] is 27.
constexpr std::int32_t kBelow[7] = {0, 0, 1, 3, 27, 486, 14580};

void walk(const std::vector<std::int64_t>& vals, std::int32_t base, const std::string& text,
          const std::function<void(const Calculation&)>& visit) {
  const int n = static_cast<int>(vals.size());
  if (n == 2) {
    for (int op = 0; op < 3; ++op) {
      std::int64_t r = 0;
      const std::string t = text + step(vals[0], vals[1], op, r);
      visit({base + op, r, op, t});
    }
    return;
  }
  int k = 0;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      for (int op = 0; op < 3; ++op, ++k) {
        std::int64_t r = 0;
        const std::string t = text + step(vals[i], vals[j], op, r);
        // The result goes first and the rest keep their order; later pair positions, and so the
        // numbers, depend on it.
        std::vector<std::int64_t> next{r};
        for (int m = 0; m < n; ++m)
          if (m != i && m != j) next.push_back(vals[m]);
        walk(next, base + k * kBelow[n], t, visit);
      }
}

}  // namespace

void for_each_calculation(const std::array<std::int64_t, 6>& six,
                          const std::function<void(const Calculation&)>& visit) {
  walk({six.begin(), six.end()}, 1, "", visit);
}

void for_each_calculation_from(const std::vector<std::int64_t>& values,
                               const std::function<void(const Calculation&)>& visit) {
  walk(values, 1, "", visit);
}

}  // namespace velundra::testing
