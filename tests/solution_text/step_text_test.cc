#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "support/struret.h"

namespace velundra {
namespace {

TEST(StepText, WritesOperandsOperatorResultAndOneBlank) {
  struct Case {
    std::int32_t a, b;
    char tip;
    const char* text;
  } const cases[] = {
      {7, 3, '+', "7+3=10 "},
      {3, 7, '+', "3+7=10 "},  // a sum keeps the order
      {3, 7, '-', "7-3=4 "},
      {7, 3, '-', "7-3=4 "},  // larger value first
      {5, 5, '-', "5-5=0 "},
      {0, 9, '-', "9-0=9 "},
      {0, 9, '+', "0+9=9 "},
      {0, 75, '*', "0*75=0 "},
      {9, 3, '*', "9*3=27 "},
      {3, 9, '*', "3*9=27 "},  // a product keeps the order
      {1600, 729, '-', "1600-729=871 "},
      {100, 59049, '*', "100*59049=5904900 "},  // the longest step: 18 characters
  };
  for (const auto& c : cases) {
    char s[kStepTextSize];
    struret(s, c.a, c.b, c.tip);
    EXPECT_STREQ(s, c.text) << c.a << c.tip << c.b;
  }
}

TEST(StepText, FormedInPlaceAsStruretWritesIt) {
  struct Case {
    std::int32_t a, b;
    char tip;
  } const cases[] = {
      {7, 3, '+'},
      {3, 7, '-'},
      {5, 5, '-'},
      {0, 75, '*'},
      {100, 59049, '*'},
      {1600, 729, '-'},
      {999999, 1000, '+'},
      {2147483647, 2147483647, '*'},  // cut
      {2147483647, 2147483647, '+'},  // cut, three numbers of ten digits
      {-5, 3, '-'},
      {1000000, 1, '-'},
  };
  for (const auto& c : cases) {
    char s[kStepTextSize];
    struret(s, c.a, c.b, c.tip);
    // What the in-place form writes stays inside its room.
    char room[kStepTextRoom + 8];
    std::memset(room, 'G', sizeof room);
    const std::size_t len = write_step_text(room, c.a, c.b, c.tip);
    EXPECT_EQ(std::string(room, len), s) << c.a << c.tip << c.b;
    EXPECT_EQ(std::string(room + kStepTextRoom, 8), "GGGGGGGG") << c.a << c.tip << c.b;
  }
}

TEST(StepText, ReplacesWhateverTheBufferHeld) {
  char s[kStepTextSize];
  std::memset(s, 'X', sizeof s);
  struret(s, 2, 3, '*');
  EXPECT_STREQ(s, "2*3=6 ");
  struret(s, 100, 59049, '*');
  struret(s, 1, 1, '+');
  EXPECT_STREQ(s, "1+1=2 ");
}

TEST(StepText, StaysInsideItsBufferForAnyOperands) {
  // Far outside the puzzle's ranges the text is cut, never written past s.
  char guard[4 * kStepTextSize];
  std::memset(guard, 'G', sizeof guard);
  auto& s = *reinterpret_cast<char(*)[kStepTextSize]>(guard + kStepTextSize);
  struret(s, 2147483647, 2147483647, '*');
  EXPECT_LT(std::strlen(s), static_cast<std::size_t>(kStepTextSize));
  EXPECT_EQ(std::string(guard, kStepTextSize), std::string(kStepTextSize, 'G'));
  EXPECT_EQ(std::string(guard + 2 * kStepTextSize, 2 * kStepTextSize),
            std::string(2 * kStepTextSize, 'G'));
}

}  // namespace
}  // namespace velundra
