#include "dialogue/generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "script_console.h"

namespace velundra {
namespace {

// random(32768) is the generator's raw 15-bit value.
std::vector<std::int32_t> raw(int count) {
  std::vector<std::int32_t> v;
  for (int k = 0; k < count; ++k) v.push_back(random(32768));
  return v;
}

TEST(Generator, FirstValuesForSeedOne) {
  seed_generator(1);
  EXPECT_EQ(raw(5), (std::vector<std::int32_t>{346, 130, 10982, 1090, 11656}));
}

TEST(Generator, StateWrapsModulo2To32) {
  // From 0xFFFFFFFF the next state is 0xFFFFFFFF * 22695477 + 1 mod 2^32.
  seed_generator(0xFFFFFFFFu);
  const std::uint32_t next = 0xFFFFFFFFu * 22695477u + 1u;
  EXPECT_EQ(random(32768), static_cast<std::int32_t>((next >> 16) & 0x7FFF));
}

// randomize takes only the low 16 bits of the clock's seconds.
TEST(Generator, RandomizeUsesLow16BitsOfTheClock) {
  testing::ScriptScope scope;
  scope->seconds = 0x12340001u;
  randomize();
  EXPECT_EQ(raw(2), (std::vector<std::int32_t>{346, 130}));
}

// random(n) scales the 15-bit value: v * n / 32768, truncated.
TEST(Generator, ScalesIntoItsRange) {
  struct Case {
    std::int32_t n;
    std::vector<std::int32_t> first;  // for seed 1
  };
  const Case cases[] = {
      {900, {9, 3, 301, 29, 320}},
      {9, {0, 0, 3, 0, 3}},
      {3, {0, 0, 1, 0, 1}},
      {1, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    seed_generator(1);
    std::vector<std::int32_t> got;
    for (std::size_t k = 0; k < c.first.size(); ++k) got.push_back(random(c.n));
    EXPECT_EQ(got, c.first) << "n = " << c.n;
  }
  seed_generator(12345);
  for (int k = 0; k < 10000; ++k) {
    const std::int32_t v = random(900);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 900);
  }
}

}  // namespace
}  // namespace velundra
