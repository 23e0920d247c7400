#include "search/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "search/block_filter.h"
#include "search/filter_form_param.h"
#include "search/largest_value.h"
#include "shared/pairs.h"
#include "shared/state.h"
#include "support/fake_console.h"
#include "support/plain_search.h"
#include "support/reference.h"

namespace velundra {
namespace {

using Six = std::array<std::int32_t, 6>;
using testing::ConsoleScope;
using testing::ExitCalled;

struct SearchRun {
  std::vector<std::string> lines;  // every line written
  int clicks = 0;
  int key_waits = 0;
  std::int32_t counter_after = 0;
  std::int32_t reports = 0;
};

std::vector<std::string> split_lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What a console double was given, all of it.
const std::string& written(testing::FakeConsole& console) { return console.out; }
const std::string& written(testing::AtOnceConsole& console) { return console.text(); }

template <typename Scope = ConsoleScope, typename Search>
SearchRun run(const Six& six, std::int32_t target, Search search) {
  Scope console;
  SearchContext ctx;
  ctx.usayi = target;
  for (int k = 0; k < 6; ++k) ctx.sayi[k] = six[k];
  ctx.l = 1;
  search(ctx, six[0], six[1], six[2], six[3], six[4], six[5]);
  return {split_lines(written(*console)), console->clicks, console->key_waits, ctx.l, ctx.l2};
}

SearchRun run_fast(const Six& six, std::int32_t target) { return run(six, target, f6); }
SearchRun run_plain(const Six& six, std::int32_t target) {
  return run(six, target, testing::f6_plain);
}

// The search through a console that answers at once, as a run without a
// terminal has it.
SearchRun run_fast_straight(const Six& six, std::int32_t target) {
  return run<testing::AtOnceScope>(six, target, f6);
}

std::int32_t number_of(const std::string& line) { return std::stoi(line.substr(6)); }

TEST(Search, WholePuzzles) {
  struct Case {
    Six six;
    std::int32_t target;
    std::int32_t reports;
    const char* first_line;
  } const cases[] = {
      {{75, 7, 2, 9, 4, 3},
       523,
       188,
       "komb.:988, (+)islem: 75+7=82 82*2=164 164+9=173 173*3=519 519+4=523 "},
      {{75, 5, 7, 2, 8, 3},
       352,
       104,
       "komb.:5659, (+)islem: 75+5=80 80*3=240 7*2=14 14*8=112 112+240=352 "},
      {{75, 9, 8, 7, 6, 5}, 110, 0, nullptr},  // counted below: number 1 is first
      {{25, 1, 1, 1, 1, 1}, 997, 0, nullptr},  // no solution
  };
  for (const auto& c : cases) {
    const SearchRun r = run_fast(c.six, c.target);
    EXPECT_EQ(r.counter_after, 656101);
    if (c.first_line == nullptr) continue;
    EXPECT_EQ(r.reports, c.reports);
    EXPECT_EQ(static_cast<std::int32_t>(r.lines.size()), c.reports);
    EXPECT_EQ(r.clicks, c.reports);
    EXPECT_EQ(r.key_waits, c.reports);
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines[0], c.first_line);
  }
}

TEST(Search, TypicalPuzzleSecondReportAndSumOfAllSix) {
  const SearchRun typical = run_fast({75, 7, 2, 9, 4, 3}, 523);
  ASSERT_GE(typical.lines.size(), 2u);
  EXPECT_EQ(number_of(typical.lines[1]), 15758);

  const SearchRun sum = run_fast({75, 9, 8, 7, 6, 5}, 110);
  ASSERT_FALSE(sum.lines.empty());
  EXPECT_EQ(sum.lines[0], "komb.:1, (+)islem: 75+9=84 84+8=92 92+7=99 99+6=105 105+5=110 ");

  const SearchRun none = run_fast({25, 1, 1, 1, 1, 1}, 997);
  EXPECT_TRUE(none.lines.empty());
  EXPECT_EQ(none.reports, 0);
  EXPECT_EQ(none.key_waits, 0);
}

TEST(Search, EqualNumbersGiveRepeatedTextsUnderDifferentNumbers) {
  const SearchRun r = run_fast({50, 2, 2, 3, 4, 5}, 105);
  EXPECT_EQ(r.reports, 1270);
  std::set<std::string> texts;
  std::vector<std::int32_t> numbers_of_repeat;
  const std::string repeat = "(-)islem: 50+2=52 52+3=55 4-2=2 2*55=110 110-5=105 ";
  for (const auto& line : r.lines) {
    const auto text = line.substr(line.find(", ") + 2);
    texts.insert(text);
    if (text == repeat) numbers_of_repeat.push_back(number_of(line));
  }
  EXPECT_EQ(texts.size(), 613u);
  EXPECT_EQ(numbers_of_repeat, (std::vector<std::int32_t>{1736, 45476}));
}

TEST(Search, SameArithmeticInAnotherOrderIsReportedAgain) {
  const SearchRun r = run_fast({75, 5, 7, 2, 8, 3}, 352);
  std::set<std::int32_t> numbers;
  for (const auto& line : r.lines) numbers.insert(number_of(line));
  EXPECT_TRUE(numbers.count(5659));
  EXPECT_TRUE(numbers.count(6964));
}

// Over all 656,100 calculations of a few six-number sets and every target of
// 100 to 999, the search reports exactly the calculations whose final value
// is the target, in ascending number, each with its right label and text.
TEST(Search, ReportsExactlyTheCalculationsThatReachTheTarget) {
  for (const Six& six : {Six{75, 5, 7, 2, 8, 3}, Six{50, 2, 2, 3, 4, 5}}) {
    std::vector<std::vector<std::string>> expected(1000);
    testing::for_each_calculation(
        {six[0], six[1], six[2], six[3], six[4], six[5]}, [&](const testing::Calculation& c) {
          if (c.final_value < 100 || c.final_value > 999) return;
          static const char* labels[] = {"(+)", "(-)", "(*)"};
          expected[c.final_value].push_back("komb.:" + std::to_string(c.number) + ", " +
                                            labels[c.last_op] + "islem: " + c.text);
        });
    for (std::int32_t target = 100; target <= 999; ++target) {
      const SearchRun r = run_fast(six, target);
      ASSERT_EQ(r.lines, expected[target]) << "target " << target;
      ASSERT_EQ(r.counter_after, 656101);
    }
  }
}

// The filtered search and the plain one agree on random puzzles, targets in
// and out of range included, through each form of the filter that this build
// and processor have.
using FilteredSearch = EachFilterForm;

TEST_P(FilteredSearch, AgreesWithPlainSearch) {
  std::mt19937 gen(20261222);
  std::uniform_int_distribution<std::int32_t> digit(1, 9), large(25, 100), target(100, 999),
      wild(-50, 1200);
  for (int round = 0; round < 40; ++round) {
    const bool odd = round % 4 == 3;  // now and then values the entry would refuse
    Six six{large(gen), digit(gen), digit(gen), digit(gen), digit(gen), digit(gen)};
    if (odd) six = {wild(gen), wild(gen), wild(gen), wild(gen), wild(gen), wild(gen)};
    const std::int32_t t = odd ? wild(gen) : target(gen);
    const SearchRun fast = run_fast(six, t);
    const SearchRun straight = run_fast_straight(six, t);
    const SearchRun plain = run_plain(six, t);
    ASSERT_EQ(fast.lines, plain.lines) << "round " << round;
    ASSERT_EQ(straight.lines, plain.lines) << "round " << round;
    EXPECT_EQ(fast.counter_after, 656101);
    EXPECT_EQ(straight.counter_after, 656101);
    EXPECT_EQ(plain.counter_after, 656101);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, FilteredSearch, kFilterForms, filter_form_name);

// Each level called on its own makes the tests below its list of values,
// numbered on from l, and reports what the reference walk over that list
// finds, with the steps from that level down.
TEST(Search, EachLevelOnItsOwnReportsWhatTheReferenceFinds) {
  using Level = void (*)(SearchContext&, const std::vector<std::int32_t>&);
  const Level levels[7] = {
      nullptr,
      nullptr,
      [](SearchContext& r, const std::vector<std::int32_t>& v) { f2(r, v[0], v[1]); },
      [](SearchContext& r, const std::vector<std::int32_t>& v) { f3(r, v[0], v[1], v[2]); },
      [](SearchContext& r, const std::vector<std::int32_t>& v) { f4(r, v[0], v[1], v[2], v[3]); },
      [](SearchContext& r, const std::vector<std::int32_t>& v) {
        f5(r, v[0], v[1], v[2], v[3], v[4]);
      },
      [](SearchContext& r, const std::vector<std::int32_t>& v) {
        f6(r, v[0], v[1], v[2], v[3], v[4], v[5]);
      },
  };
  const struct Case {
    std::vector<std::int32_t> values;
    std::int32_t target;
    std::int32_t first;  // l when the level is called
  } cases[] = {
      {{7, 3}, 10, 1},
      {{7, 3}, 4, 1},
      {{3, 7}, 4, 1},
      {{7, 3}, 21, 40},
      {{5, 5}, 0, 1},
      {{2, 2}, 4, 1},  // sum and product
      {{75, 7, 2}, 164, 1},
      {{9, 8, 7}, 65, 1},
      {{4, 4, 4}, 0, 1},
      {{75, 7, 2, 9}, 173, 1},
      {{1, 1, 1, 1}, 2, 1},
      {{100, 2, 5, 1}, 1001, 30},
      {{82, 2, 9, 4, 3}, 523, 1},
      {{1, 1, 1, 1, 1}, 3, 1},
      {{2000, 1100, 999, 3, 7}, 2007, 1},
      {{75, 7, 2, 9, 4, 3}, 523, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.values.size() << " values, target " << c.target);
    std::vector<std::string> expected;
    testing::for_each_calculation_from(
        {c.values.begin(), c.values.end()}, [&](const testing::Calculation& calc) {
          if (calc.final_value != c.target) return;
          static const char* labels[] = {"(+)", "(-)", "(*)"};
          expected.push_back("komb.:" + std::to_string(c.first - 1 + calc.number) + ", " +
                             labels[calc.last_op] + "islem: " + calc.text);
        });
    const std::int32_t count = calculations_below(static_cast<int>(c.values.size()));
    // The console double is made where the scope is passed, and lives
    // through the call.
    const auto check = [&](auto console, const char* how) {
      SCOPED_TRACE(how);
      SearchContext ctx;
      ctx.usayi = c.target;
      ctx.l = c.first;
      levels[c.values.size()](ctx, c.values);
      EXPECT_EQ(split_lines(written(*console)), expected);
      EXPECT_EQ(ctx.l, c.first + count);
    };
    check(ConsoleScope(), "line by line");
    check(testing::AtOnceScope(), "answered at once");
  }
}

// The bound that lets the search skip a puzzle is exact: over many lists of
// six values it is the largest final value the reference walk finds, and
// every target the walk reaches is one it allows. Where the bound says no
// target can be reached, the search reports nothing and counts every test.
TEST(SearchBound, IsTheLargestFinalValueAndSkipsNoReachableTarget) {
  std::mt19937 gen(20261225);
  std::uniform_int_distribution<std::int32_t> digit(1, 9), large(25, 100), small(0, 3);
  std::vector<Six> sets = {{25, 1, 1, 1, 1, 1}, {100, 1, 1, 1, 1, 1}, {75, 7, 2, 9, 4, 3},
                           {0, 0, 0, 0, 0, 0},  {1, 0, 1, 0, 1, 0},   {25, 0, 1, 2, 0, 1},
                           {100, 9, 9, 9, 9, 9}};
  for (int k = 0; k < 12; ++k)
    sets.push_back({large(gen), digit(gen), digit(gen), digit(gen), digit(gen), digit(gen)});
  for (int k = 0; k < 12; ++k)  // ones, twos and zeros: bounds near the targets
    sets.push_back({large(gen), small(gen), small(gen), small(gen), small(gen), small(gen)});
  for (const Six& six : sets) {
    SCOPED_TRACE(::testing::Message() << six[0] << " " << six[1] << " " << six[2] << " " << six[3]
                                      << " " << six[4] << " " << six[5]);
    std::int64_t largest = 0;
    std::set<std::int64_t> reached;
    testing::for_each_calculation({six[0], six[1], six[2], six[3], six[4], six[5]},
                                  [&](const testing::Calculation& c) {
                                    largest = std::max(largest, c.final_value);
                                    if (c.final_value < 2000) reached.insert(c.final_value);
                                  });
    const std::int32_t v[6] = {six[0], six[1], six[2], six[3], six[4], six[5]};
    ASSERT_EQ(largest_final_value(v), largest);
    for (std::int32_t target = -5; target < 2000; ++target) {
      if (reached.count(target)) {
        ASSERT_TRUE(may_reach(v, target)) << target;
      }
    }
  }
  // Past 2^31 the steps may wrap: no bound at all, and values below 0 none.
  const std::int32_t huge[6] = {100000, 100000, 1, 1, 1, 1};
  EXPECT_EQ(largest_final_value(huge), kNoBound);
  const std::int32_t negative[6] = {-1, 2, 3, 4, 5, 6};
  EXPECT_EQ(largest_final_value(negative), kNoBound);
  EXPECT_TRUE(may_reach(negative, -1));

  const SearchRun skipped = run_fast({25, 1, 1, 1, 1, 1}, 151);
  EXPECT_TRUE(skipped.lines.empty());
  EXPECT_EQ(skipped.counter_after, 656101);
  const SearchRun at_the_bound = run_fast({25, 1, 1, 1, 1, 1}, 150);
  EXPECT_EQ(at_the_bound.lines, run_plain({25, 1, 1, 1, 1, 1}, 150).lines);
  EXPECT_FALSE(at_the_bound.lines.empty());
}

TEST(Search, CountsPast32767Reports) {
  const SearchRun r = run_fast({100, 1, 1, 1, 1, 1}, 100);
  EXPECT_EQ(r.reports, 110010);
  EXPECT_EQ(r.lines.size(), 110010u);
}

TEST(SearchKeys, EscAtTheFirstReportEndsWithTheRunningTotal) {
  ConsoleScope console;
  console->keys = {27};
  SearchContext ctx;
  ctx.usayi = 523;
  const Six six{75, 7, 2, 9, 4, 3};
  for (int k = 0; k < 6; ++k) ctx.sayi[k] = six[k];
  ctx.l = 1;
  try {
    f6(ctx, six[0], six[1], six[2], six[3], six[4], six[5]);
    FAIL() << "the search went on after ESC";
  } catch (const ExitCalled& e) {
    EXPECT_EQ(e.status, 0);
  }
  EXPECT_EQ(split_lines(console->out),
            (std::vector<std::string>{
                "komb.:988, (+)islem: 75+7=82 82*2=164 164+9=173 173*3=519 519+4=523 ",
                "ESC, Toplam 1 tane bulundu."}));
  EXPECT_EQ(console->clicks, 1);
}

TEST(SearchKeys, TwoCodeKeyAnswersTwoReports) {
  // A cursor key comes as 0 and then 72: each code answers one report, and
  // ESC at the third ends the run with 3.
  ConsoleScope console;
  console->keys = {0, 72, 27};
  SearchContext ctx;
  ctx.usayi = 523;
  const Six six{75, 7, 2, 9, 4, 3};
  for (int k = 0; k < 6; ++k) ctx.sayi[k] = six[k];
  ctx.l = 1;
  EXPECT_THROW(f6(ctx, six[0], six[1], six[2], six[3], six[4], six[5]), ExitCalled);
  const auto lines = split_lines(console->out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(number_of(lines[1]), 15758);
  EXPECT_EQ(lines[3], "ESC, Toplam 3 tane bulundu.");
  EXPECT_EQ(console->key_waits, 3);
  EXPECT_EQ(ctx.l, number_of(lines[2])) << "l is the number of the report ESC ended";
  EXPECT_EQ(ctx.l2, 3);
}

// A console that notes the combination counter at every report line, as
// the run has it then.
class CounterAtReports : public testing::FakeConsole {
 public:
  const SearchContext* run = nullptr;
  std::vector<std::int32_t> counters;
  void put(const ReportLine& line) override {
    counters.push_back(run->l);
    FakeConsole::put(line);
  }
};

// At every report l holds that report's combination number, whether the
// console waits after each line or answers at once.
TEST(Search, CounterIsTheCombinationNumberAtEveryReport) {
  for (const bool at_once : {false, true}) {
    SCOPED_TRACE(at_once ? "answered at once" : "waiting");
    testing::BasicConsoleScope<CounterAtReports> console;
    console->set_answers_at_once(at_once);
    SearchContext ctx;
    console->run = &ctx;
    ctx.usayi = 100;
    ctx.l = 1;
    f6(ctx, 100, 2, 5, 1, 1, 9);
    const std::vector<std::string> lines = split_lines(console->out);
    ASSERT_EQ(lines.size(), console->counters.size());
    ASSERT_FALSE(lines.empty());
    for (std::size_t k = 0; k < lines.size(); ++k)
      ASSERT_EQ(console->counters[k], number_of(lines[k])) << lines[k];
  }
}

}  // namespace
}  // namespace velundra
