/*
 * Feeds key codes one at a time to an EndOfInputKey and compares what comes out, leaving out the
 * calls that answer kHeld.
 */
#include "console/windows/end_of_input_key.h"

#include <gtest/gtest.h>

#include <vector>

namespace velundra {
namespace {

std::vector<int> taken(const std::vector<int>& codes) {
  EndOfInputKey keys;
  std::vector<int> out;
  for (const int c : codes) {
    const int t = keys.take(c);
    if (t != EndOfInputKey::kHeld) out.push_back(t);
  }
  return out;
}

TEST(EndOfInputKey, CtrlZCountsOnlyWithTheEnterAfterIt) {
  // One call gives one code, so 0x1A comes out in the Enter's place and the 13 itself is gone.
  EXPECT_EQ(taken({0x1A, 13}), std::vector<int>{0x1A});
  EXPECT_EQ(taken({'5', 13}), (std::vector<int>{'5', 13}));
  EXPECT_EQ(taken({0x1A, '5', 13}), (std::vector<int>{'5', 13}));  // dropped before a digit
  EXPECT_EQ(taken({0x1A, 0x1A, 13}), std::vector<int>{0x1A});
  EXPECT_EQ(taken({0x1A, '5', 13, 13}), (std::vector<int>{'5', 13, 13}));
  EXPECT_EQ(taken({0x1A}), std::vector<int>{});  // held until a key decides
}

}  // namespace
}  // namespace velundra
