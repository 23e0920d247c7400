// How long the search and the decoder take, with a console that only takes
// the text: no terminal, no waits, nothing written anywhere.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "search/block_filter.h"
#include "search/search.h"
#include "shared/arith.h"
#include "shared/console.h"
#include "shared/pairs.h"
#include "shared/state.h"
#include "straightforward.h"
#include "support/decoder.h"
#include "support/plain_search.h"

namespace velundra {
namespace {

// Takes the text and counts it; answers at once and forms report lines in a
// buffer of its own, as the console of a run without a terminal forms them
// in its output buffer.
class SinkConsole : public Console {
 public:
  SinkConsole() { answers_at_once_ = true; }
  std::size_t bytes = 0;
  void clrscr() override {}
  void gotoxy(int, int) override {}
  void delline() override {}
  void write(std::string_view text) override { bytes += text.size(); }
  void put(const ReportLine& line) override {
    if (kBufferSize - used_ < kReportLineRoom) {
      bytes += used_;
      used_ = 0;
    }
    used_ += static_cast<std::size_t>(form_report_line(buffer_ + used_, line) - (buffer_ + used_));
  }
  ReadResult read_number(std::int32_t&) override { return ReadResult::kEnded; }
  int getch() override { return ' '; }
  void sound(int) override {}
  void nosound() override {}
  void delay(int) override {}
  std::uint32_t clock_seconds() override { return 0; }
  [[noreturn]] void exit(int) override { __builtin_trap(); }

 private:
  static constexpr std::size_t kBufferSize = 65536;
  char buffer_[kBufferSize] = {};
  std::size_t used_ = 0;
};

template <typename Search>
void run_search(benchmark::State& state, std::int32_t target, std::int32_t large,
                std::int32_t (&&digits)[5], Search search) {
  SinkConsole sink;
  set_console(&sink);
  SearchContext run;
  for (auto _ : state) {
    run = {};
    run.usayi = target;
    run.sayi[0] = large;
    for (int k = 0; k < 5; ++k) run.sayi[k + 1] = digits[k];
    run.l = 1;
    search(run, run.sayi[0], run.sayi[1], run.sayi[2], run.sayi[3], run.sayi[4], run.sayi[5]);
    benchmark::DoNotOptimize(run.l2);
  }
  state.counters["reports"] = run.l2;
  set_console(nullptr);
}

// Far out of reach: even 25*(1+1)*(1+1+1) gives only 150.
void BM_SearchNoSolution(benchmark::State& s) { run_search(s, 997, 25, {1, 1, 1, 1, 1}, f6); }
// Has solutions, such as 75+7=82, 82*2=164, 164+9=173, 173*3=519, 519+4=523.
void BM_SearchTypical(benchmark::State& s) { run_search(s, 523, 75, {7, 2, 9, 4, 3}, f6); }
// The target is the large number itself, so multiplying by 1 at every step already reaches it;
// reporting weighs heavily here.
void BM_Search110010Reports(benchmark::State& s) { run_search(s, 100, 100, {1, 1, 1, 1, 1}, f6); }
// A puzzle with no solution that the bound lets through (999; 1 1 1 1 3;
// 100: no calculation reaches 999, the largest reaches 1,200), with each
// form of the block filter, where it is available: the filter and the
// descent into its hits, without a report.
void run_with_filter(benchmark::State& s, FilterForm form) {
  // The form is a setting shared by the whole process. It is put back at the end, or the
  // benchmarks that run afterwards would be timed with this one.
  const FilterForm before = filter_form_in_use();
  if (!use_filter_form(form)) {
    s.SkipWithError("this form of the filter is not available here");
    return;
  }
  run_search(s, 999, 100, {1, 1, 1, 3, 1}, f6);
  use_filter_form(before);
}
void BM_SearchNoSolutionBaselineFilter(benchmark::State& s) {
  run_with_filter(s, FilterForm::kBaseline);
}
void BM_SearchNoSolutionWideFilter(benchmark::State& s) { run_with_filter(s, FilterForm::kWide); }
void BM_SearchNoSolutionWidestFilter(benchmark::State& s) {
  run_with_filter(s, FilterForm::kWidest);
}

// The filter alone, each form over the 450 lists of four of the first batch
// the no-solution search hands it (those of 25, 1, 1, 1, 1, 1).
void run_filter_alone(benchmark::State& s, FilterForm form) {
  const FilterForm before = filter_form_in_use();
  if (!use_filter_form(form)) {
    s.SkipWithError("this form of the filter is not available here");
    return;
  }
  static const auto lists = [] {
    auto all = std::make_unique<ListsOfFour>();
    const std::int32_t six[6] = {25, 1, 1, 1, 1, 1};
    int n = 0;
    // The first 15 choices of level 6: one batch of the search's filter.
    for (int c6 = 0; c6 < 15; ++c6) {
      const PositionPair p6 = kPairs<6>[c6 / 3];
      const int o6 = c6 % 3;
      std::int32_t five[5];
      next_list(six, p6, apply_op(o6, six[p6.i], six[p6.j]), five);
      for (const PositionPair p5 : kPairs<5>)
        for (int o5 = 0; o5 < 3; ++o5, ++n) {
          std::int32_t four[4];
          next_list(five, p5, apply_op(o5, five[p5.i], five[p5.j]), four);
          for (int k = 0; k < 4; ++k) all->v[k][n] = four[k];
        }
    }
    return all;
  }();
  constexpr int kCount = 450;
  std::uint32_t hits[kListsOfFour];
  for (auto _ : s) {
    level3_hits(*lists, kCount, 997, hits);
    benchmark::DoNotOptimize(hits);
  }
  s.counters["lists"] = benchmark::Counter(kCount, benchmark::Counter::kIsIterationInvariantRate);
  use_filter_form(before);
}
void BM_FilterNoSolutionBaseline(benchmark::State& s) {
  run_filter_alone(s, FilterForm::kBaseline);
}
void BM_FilterNoSolutionWide(benchmark::State& s) { run_filter_alone(s, FilterForm::kWide); }
void BM_FilterNoSolutionWidest(benchmark::State& s) { run_filter_alone(s, FilterForm::kWidest); }

void BM_PlainSearchNoSolution(benchmark::State& s) {
  run_search(s, 997, 25, {1, 1, 1, 1, 1}, testing::f6_plain);
}
void BM_PlainSearchTypical(benchmark::State& s) {
  run_search(s, 523, 75, {7, 2, 9, 4, 3}, testing::f6_plain);
}

// The same puzzles, searched and reported the plain way.
void run_straightforward(benchmark::State& state, std::int32_t target,
                         const std::int32_t (&six)[6]) {
  // Static because the lambda must convert to a plain function pointer and so cannot capture a
  // local.
  static std::size_t bytes = 0;
  std::int32_t found = 0;
  for (auto _ : state) {
    found =
        straightforward::search(six, target, [](const char* line) { bytes += std::strlen(line); });
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["reports"] = found;
}

// The large number comes first in the list, the same order in which run_search fills sayi.
void BM_StraightforwardNoSolution(benchmark::State& s) {
  run_straightforward(s, 997, {25, 1, 1, 1, 1, 1});
}
void BM_StraightforwardTypical(benchmark::State& s) {
  run_straightforward(s, 523, {75, 7, 2, 9, 4, 3});
}
void BM_Straightforward110010Reports(benchmark::State& s) {
  run_straightforward(s, 100, {100, 1, 1, 1, 1, 1});
}

void BM_DecodeOne(benchmark::State& state) {
  std::int32_t number = 1;
  for (auto _ : state) {
    // Each turn starts from an empty text, not from what the last one left.
    islemstr[0] = '\0';
    struret6(number, 100, 2, 5, 1, 1, 9);
    benchmark::DoNotOptimize(islemstr);
    number = number % 656100 + 30139;  // wander over the numbers
  }
}

BENCHMARK(BM_SearchNoSolution)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchTypical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search110010Reports)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchNoSolutionBaselineFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchNoSolutionWideFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchNoSolutionWidestFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilterNoSolutionBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilterNoSolutionWide)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilterNoSolutionWidest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSearchNoSolution)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSearchTypical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StraightforwardNoSolution)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StraightforwardTypical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Straightforward110010Reports)->Unit(benchmark::kMicrosecond);
// Keeps the library's default unit, nanoseconds, as it times a single decode and not a whole
// search.
BENCHMARK(BM_DecodeOne);

}  // namespace
}  // namespace velundra

BENCHMARK_MAIN();
