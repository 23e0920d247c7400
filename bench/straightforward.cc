/*
 * Tries every way of combining two numbers of a list until one number is left, and numbers each
 * complete calculation from 1 up. No path is remembered: when a result hits the target, the steps
 * are worked out again from the calculation's number alone. That holds only while the search and
 * the decoder agree on the order of pairs, of operations and of the numbers in each shortened
 * list.
 */
#include "straightforward.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace velundra::straightforward {

namespace {

std::int32_t op(int o, std::int32_t a, std::int32_t b) {
  return o == 0 ? a + b : o == 1 ? std::abs(a - b) : a * b;
}

// Puts the larger number first in a subtraction, to match the absolute difference that op() gives.
void step_text(char* s, std::int32_t a, std::int32_t b, int o) {
  static const char ops[] = "+-*";
  if (o == 1 && b > a) std::swap(a, b);
  std::sprintf(s, "%d%c%d=%d ", a, ops[o], b, op(o, a, b));
}

// Appends the steps of calculation reml (from 1) to text, which must already be a terminated
// string. For six numbers, 15000 = 1*14580 + 420: the first pair, subtracted, with 420 left for
// the five.
void decode(std::int32_t reml, const std::int32_t* v, int n, char* text) {
  char s[20];
  if (n == 2) {
    step_text(s, v[0], v[1], reml - 1);
    std::strcat(text, s);
    return;
  }
  // Calculations below one choice of pair and operation: 3, then 3*9 = 27, 27*18 = 486, 486*30 =
  // 14580.
  static const std::int32_t radix[] = {0, 0, 0, 3, 27, 486, 14580};
  std::ldiv_t lt = std::ldiv(reml, radix[n]);
  // Numbers start at 1, so a zero remainder is the last calculation of the block before: 14580
  // belongs to block 0, not 1.
  if (lt.rem == 0) {
    lt.rem = radix[n];
    --lt.quot;
  }
  // Steps through the pairs in level()'s order; with n = 6, p = 5 leads from (0,1) to (1,2).
  int p = static_cast<int>(lt.quot / 3), i = 0, j = 1;
  for (; p > 0; --p)
    if (++j == n) j = ++i + 1;
  const int o = static_cast<int>(lt.quot % 3);
  step_text(s, v[i], v[j], o);
  std::strcat(text, s);
  std::int32_t next[5];
  int k = 0;
  next[k++] = op(o, v[i], v[j]);
  for (int m = 0; m < n; ++m)
    if (m != i && m != j) next[k++] = v[m];
  decode(static_cast<std::int32_t>(lt.rem), next, n - 1, text);
}

// Shared by all depths of one search; l is the number of the next complete calculation.
struct Run {
  const std::int32_t* six;
  std::int32_t target;
  void (*sink)(const char*);
  std::int32_t l = 1;
  std::int32_t found = 0;
};

void level(Run& run, const std::int32_t* v, int n) {
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      for (int o = 0; o < 3; ++o) {
        const std::int32_t x = op(o, v[i], v[j]);
        if (n == 2) {
          if (x == run.target) {
            static const char* labels[] = {"(+)", "(-)", "(*)"};
            char text[100] = "";
            char line[160];
            // Starts from the original six, since v holds only the last two numbers here.
            decode(run.l, run.six, 6, text);
            std::snprintf(line, sizeof line, "komb.:%d, %sislem: %s\n", run.l, labels[o], text);
            run.sink(line);
            ++run.found;
          }
          // Counts misses too, or later numbers would decode to the wrong steps.
          ++run.l;
          continue;
        }
        std::int32_t next[5];
        int k = 0;
        next[k++] = x;
        for (int m = 0; m < n; ++m)
          if (m != i && m != j) next[k++] = v[m];
        level(run, next, n - 1);
      }
}

}  // namespace

// The line passed to sink lives in a local buffer, so a sink that keeps it must copy it.
std::int32_t search(const std::int32_t (&six)[6], std::int32_t target,
                    void (*sink)(const char* line)) {
  Run run{six, target, sink};
  level(run, six, 6);
  return run.found;
}

}  // namespace velundra::straightforward
