#include "search/block_filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>

#include "search/filter_form_param.h"
#include "shared/arith.h"
#include "shared/pairs.h"

namespace velundra {
namespace {

// Straight from the meaning: list k of three can reach t in its 27 steps.
std::uint32_t brute_force(const std::int32_t (&v)[4], std::int32_t t) {
  std::uint32_t mask = 0;
  int k = 0;
  for (const PositionPair p4 : kPairs<4>)
    for (int o4 = 0; o4 < 3; ++o4, ++k) {
      std::int32_t three[3];
      next_list(v, p4, apply_op(o4, v[p4.i], v[p4.j]), three);
      for (const PositionPair p3 : kPairs<3>)
        for (int o3 = 0; o3 < 3; ++o3) {
          // Zeroed: GCC at -O2 cannot tell that next_list fills both.
          std::int32_t two[2] = {};
          next_list(three, p3, apply_op(o3, three[p3.i], three[p3.j]), two);
          for (int o2 = 0; o2 < 3; ++o2)
            if (apply_op(o2, two[0], two[1]) == t) mask |= 1u << k;
        }
    }
  return mask;
}

TEST(BlockFilter, KnownLists) {
  const std::int32_t v[4] = {240, 7, 2, 8};  // below 75+5 and 80*3: 7*2, 14*8, +240 = 352
  EXPECT_NE(level3_hits(v, 352) & (1u << 11), 0u);
  const std::int32_t ones[4] = {1, 1, 1, 1};
  EXPECT_EQ(level3_hits(ones, 997), 0u);
  EXPECT_EQ(level3_hits(ones, 4), brute_force(ones, 4));
}

// The random lists of four, a tenth of them with values that wrap in 32 bits,
// and their targets.
template <typename Visit>
void for_random_lists(Visit visit) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<std::int32_t> small(0, 120), any(INT32_MIN, INT32_MAX);
  for (int round = 0; round < 20000; ++round) {
    const bool wild = round % 10 == 9;
    std::int32_t v[4];
    for (auto& x : v) x = wild ? any(gen) : small(gen);
    // A target that some list reaches, most of the time.
    std::int32_t t = wild ? any(gen) : small(gen) * small(gen) % 1000;
    if (round % 3 == 0) t = apply_op((round / 3) % 3, sum32(v[0], v[1]), prod32(v[2], v[3]));
    visit(round, v, t);
  }
}

TEST(BlockFilter, ScalarFormAgreesWithTheMeaning) {
  for_random_lists([](int round, const std::int32_t(&v)[4], std::int32_t t) {
    ASSERT_EQ(level3_hits_scalar(v, t), brute_force(v, t)) << round;
  });
}

// Each vector form in turn, where this build and processor have it.
using BlockFilterForm = EachFilterForm;

TEST_P(BlockFilterForm, AgreesWithTheMeaning) {
  ASSERT_EQ(filter_form_in_use(), GetParam());
  for_random_lists([](int round, const std::int32_t(&v)[4], std::int32_t t) {
    ASSERT_EQ(level3_hits(v, t), brute_force(v, t)) << round;
  });
}

TEST_P(BlockFilterForm, EveryLaneTakesItsOwnList) {
  // Whole blocks of different lists, as many as the search hands over, so
  // that a lane reading another lane's values, or a result landing in the
  // wrong list, shows.
  constexpr int kCount = 450;
  auto lists = std::make_unique<ListsOfFour>();
  std::int32_t target = 0;
  int filled = 0;
  for_random_lists([&](int round, const std::int32_t(&v)[4], std::int32_t t) {
    if (filled == 0) target = t;
    for (int k = 0; k < 4; ++k) lists->v[k][filled] = v[k];
    if (++filled < kCount) return;
    filled = 0;
    std::uint32_t hits[kListsOfFour];
    level3_hits(*lists, kCount, target, hits);
    for (int n = 0; n < kCount; ++n) {
      const std::int32_t one[4] = {lists->v[0][n], lists->v[1][n], lists->v[2][n], lists->v[3][n]};
      ASSERT_EQ(hits[n], level3_hits_scalar(one, target)) << "round " << round << ", list " << n;
    }
  });
}

TEST_P(BlockFilterForm, NegativeTargetsAreExactToo) {
  // No difference is negative, so |x - y| must not match -t where x - y is t.
  const std::int32_t v[4] = {1, 2, 3, 4};
  for (const std::int32_t t : {-1, -2, -5, -24, INT32_MIN})
    EXPECT_EQ(level3_hits(v, t), brute_force(v, t)) << t;
  const std::int32_t wraps[4] = {INT32_MIN, 0, 1, 1};
  EXPECT_EQ(level3_hits(wraps, INT32_MIN), brute_force(wraps, INT32_MIN));
  EXPECT_NE(brute_force(wraps, INT32_MIN), 0u);
}

INSTANTIATE_TEST_SUITE_P(Forms, BlockFilterForm, kFilterForms, filter_form_name);

TEST(BlockFilter, ARunStartsWithTheWidestFormAvailable) {
  // The fixture above puts back the form it found; nothing else changes it.
  const FilterForm widest = filter_form_available(FilterForm::kWidest) ? FilterForm::kWidest
                            : filter_form_available(FilterForm::kWide) ? FilterForm::kWide
                                                                       : FilterForm::kBaseline;
  EXPECT_EQ(filter_form_in_use(), widest);
  EXPECT_TRUE(filter_form_available(FilterForm::kBaseline));
}

}  // namespace
}  // namespace velundra
