// The search timed in Chromium beside the page, never in it (tests/web/
// page_test.py --bench, velundra_search_timing.js and .wasm): a puzzle
// with no solution that the bound lets through (999; 1 1 1 1 3; 100: the
// largest calculation reaches 1,200), run whole, the filter and the descent,
// as the native benchmark runs it.
#include <emscripten.h>

#include <cstdint>

#include "search/search.h"
#include "shared/state.h"

extern "C" EMSCRIPTEN_KEEPALIVE std::int32_t velundra_search_no_solution(std::int32_t times) {
  using namespace velundra;
  SearchContext run;
  run.usayi = 999;  // 999; 1 1 1 1 3; 100, the large number first
  std::int32_t tests = 0;
  for (std::int32_t k = 0; k < times; ++k) {
    run.l = 1;
    f6(run, 100, 1, 1, 1, 3, 1);
    tests = run.l - 1;
  }
  return run.l2 == 0 ? tests : -1;  // 656,100 tests each, and no report
}
