/*
 * Checks the decoder that turns a combination number back into the text of its five steps. Fixed
 * examples pin known numbers, and a reference walk over the same values then supplies number and
 * text pairs to compare against. The decoder writes into the global islemstr and appends when text
 * is already there, so the tests empty it around their calls. The last three tests leave it filled
 * or pass numbers out of range, to check joining, cutting and termination.
 */
#include "support/decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "shared/pairs.h"
#include "shared/state.h"
#include "support/reference.h"

namespace velundra {
namespace {

using Six = std::array<std::int32_t, 6>;

// islemstr must be empty before the call, or struret6 would put the new text after the old. It is
// copied out and emptied again so that nothing is left for the next call.
std::string decode(std::int32_t number, const Six& v) {
  islemstr[0] = '\0';
  struret6(number, v[0], v[1], v[2], v[3], v[4], v[5]);
  std::string text = islemstr;
  islemstr[0] = '\0';
  return text;
}

TEST(Decoder, KnownNumbers) {
  // The number less 1 is split by 14580, 486, 27 and 3, the counts below one choice at each level;
  // a choice is three times the pair's place plus the operation. For 28718, 28717 gives choice 1
  // (first pair, minus: 75-6), 14137 gives 29 (last pair, times: 4*3), 43 gives 1 (69-12), 16
  // gives 5 (57*9), and the remaining 1 is the minus of 513-1.
  struct Case {
    Six six;
    std::int32_t number;
    const char* text;
  } const cases[] = {
      {{75, 6, 1, 9, 4, 3}, 1, "75+6=81 81+1=82 82+9=91 91+4=95 95+3=98 "},
      {{75, 6, 1, 9, 4, 3}, 2, "75+6=81 81+1=82 82+9=91 91+4=95 95-3=92 "},
      {{75, 6, 1, 9, 4, 3}, 3, "75+6=81 81+1=82 82+9=91 91+4=95 95*3=285 "},
      {{75, 6, 1, 9, 4, 3}, 14580, "75+6=81 4*3=12 1*9=9 12*81=972 972*9=8748 "},
      {{75, 6, 1, 9, 4, 3}, 14581, "75-6=69 69+1=70 70+9=79 79+4=83 83+3=86 "},
      {{75, 6, 1, 9, 4, 3}, 233281, "6-1=5 5+75=80 80+9=89 89+4=93 93+3=96 "},
      {{75, 6, 1, 9, 4, 3}, 656100, "4*3=12 1*9=9 75*6=450 9*12=108 108*450=48600 "},
      {{75, 6, 1, 9, 4, 3}, 28718, "75-6=69 4*3=12 69-12=57 57*9=513 513-1=512 "},
      {{75, 5, 7, 2, 8, 3}, 5659, "75+5=80 80*3=240 7*2=14 14*8=112 112+240=352 "},
      {{75, 5, 7, 2, 8, 3}, 1, "75+5=80 80+7=87 87+2=89 89+8=97 97+3=100 "},
      {{75, 5, 7, 2, 8, 3}, 4, "75+5=80 80+7=87 87+2=89 89-8=81 81+3=84 "},
      {{75, 5, 7, 2, 8, 3}, 14580, "75+5=80 8*3=24 7*2=14 24*80=1920 1920*14=26880 "},
      {{75, 5, 7, 2, 8, 3}, 656100, "8*3=24 7*2=14 75*5=375 14*24=336 336*375=126000 "},
      {{75, 3, 3, 9, 4, 2}, 233281, "3-3=0 0+75=75 75+9=84 84+4=88 88+2=90 "},
      // The longest text of any reported calculation: 56 characters.
      {{100, 2, 5, 1, 1, 9}, 30140, "100*2=200 200*5=1000 1000+1=1001 1001*1=1001 1001-9=992 "},
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.number, c.six), c.text) << c.number;
  EXPECT_EQ(decode(30140, {100, 2, 5, 1, 1, 9}).size(), 56u);
}

// Every number decodes to the calculation that has that place in the order of
// the numbering, and so decoding inverts the numbering for all 656,100.
TEST(Decoder, EveryNumberGivesTheCalculationAtThatPlace) {
  for (const Six& six : {Six{75, 6, 1, 9, 4, 3}, Six{100, 9, 8, 7, 6, 5}}) {
    std::int32_t expected_number = 1;
    std::size_t longest = 0;
    int mismatches = 0;
    testing::for_each_calculation(
        {six[0], six[1], six[2], six[3], six[4], six[5]}, [&](const testing::Calculation& calc) {
          // A failed ASSERT in this lambda leaves only the callback, not the test. The expected
          // number still moves on, as it is stepped while the arguments are evaluated.
          ASSERT_EQ(calc.number, expected_number++);
          const std::string text = decode(calc.number, six);
          longest = std::max(longest, text.size());
          // Only the first four mismatches are printed, but the count goes on.
          if (text != calc.text && ++mismatches < 5)
            ADD_FAILURE() << calc.number << ": " << text << " != " << calc.text;
        });
    // One past the last number, which shows that the walk was complete.
    EXPECT_EQ(expected_number, 656101);
    EXPECT_EQ(mismatches, 0);
    // Strictly less, as the terminator needs a place too.
    EXPECT_LT(longest, static_cast<std::size_t>(kIslemstrSize));
  }
}

// The levels below the first, called on their own, decode every number of
// their list as the reference walk over that list numbers it.
TEST(Decoder, EachLevelOnItsOwnDecodesEveryNumberOfItsList) {
  using Level = void (*)(std::int32_t, const std::vector<std::int32_t>&);
  // Indexed by the number of values; a step needs two, so the first two entries stay null and no
  // list below may be that short.
  const Level levels[6] = {
      nullptr,
      nullptr,
      [](std::int32_t n, const std::vector<std::int32_t>& v) { struret2(n, v[0], v[1]); },
      [](std::int32_t n, const std::vector<std::int32_t>& v) { struret3(n, v[0], v[1], v[2]); },
      [](std::int32_t n, const std::vector<std::int32_t>& v) {
        struret4(n, v[0], v[1], v[2], v[3]);
      },
      [](std::int32_t n, const std::vector<std::int32_t>& v) {
        struret5(n, v[0], v[1], v[2], v[3], v[4]);
      },
  };
  // Some lists are what earlier steps hand down, with the result in front: 75-6 leaves 69, 1, 9,
  // 4, 3, and 4*3 then leaves 12, 69, 1, 9.
  const std::vector<std::int32_t> lists[] = {
      {7, 3},         {3, 7},        {5, 5},           {81, 1, 9},        {0, 4, 4},
      {12, 69, 1, 9}, {75, 6, 1, 9}, {69, 1, 9, 4, 3}, {100, 2, 5, 1, 1},
  };
  for (const auto& values : lists) {
    SCOPED_TRACE(::testing::Message() << values.size() << " values, the first " << values[0]);
    std::int32_t expected_number = 1;
    int mismatches = 0;
    testing::for_each_calculation_from(
        {values.begin(), values.end()}, [&](const testing::Calculation& calc) {
          ASSERT_EQ(calc.number, expected_number++);
          islemstr[0] = '\0';
          levels[values.size()](calc.number, values);
          if (std::string(islemstr) != calc.text && ++mismatches < 5)
            ADD_FAILURE() << calc.number << ": " << islemstr << " != " << calc.text;
        });
    islemstr[0] = '\0';
    // The count is 3, 27, 486 or 14580 for two to five values.
    EXPECT_EQ(expected_number, calculations_below(static_cast<int>(values.size())) + 1);
    EXPECT_EQ(mismatches, 0);
  }
}

TEST(Decoder, AppendsToWhatIslemstrHolds) {
  // Text already present takes the decoder's other path, where it is set aside and joined with the
  // new text.
  std::strcpy(islemstr, "x ");
  struret6(1, 75, 6, 1, 9, 4, 3);
  EXPECT_STREQ(islemstr, "x 75+6=81 81+1=82 82+9=91 91+4=95 95+3=98 ");
  islemstr[0] = '\0';
}

TEST(Decoder, AppendingToALongTextCutsItAtTheEnd) {
  const std::string text = "100*2=200 200*5=1000 1000+1=1001 1001*1=1001 1001-9=992 ";
  // The text has 56 characters and islemstr holds 99, so 43 is the longest start that still fits
  // whole. 44 loses the final blank, 98 leaves room for one character and 99 for none.
  for (const std::size_t before : {1u, 43u, 44u, 80u, 98u, 99u}) {
    std::memset(islemstr, 'x', sizeof islemstr);
    islemstr[before] = '\0';
    struret6(30140, 100, 2, 5, 1, 1, 9);
    const std::string expected = (std::string(before, 'x') + text).substr(0, kIslemstrSize - 1);
    EXPECT_EQ(std::string(islemstr), expected) << before;
  }
  // Not terminated at all: read as its 99 characters, nothing added.
  std::memset(islemstr, 'x', sizeof islemstr);
  struret6(30140, 100, 2, 5, 1, 1, 9);
  // Reading islemstr as a string here relies on struret6 having put a terminator in its last
  // place.
  EXPECT_EQ(std::string(islemstr), std::string(kIslemstrSize - 1, 'x'));
  islemstr[0] = '\0';
}

// Numbers out of range are wrapped to a valid choice: 0 decodes like 656100 and 656101 like 1.
TEST(Decoder, StaysInsideIslemstrForAnyInput) {
  // Numbers and values no search produces: the text is cut, never overrun.
  for (const std::int32_t number : {0, -1, 656101, 2147483647, -2147483647}) {
    // Emptied for each number so that the text is formed from the start, not joined to the one
    // before.
    islemstr[0] = '\0';
    struret6(number, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647);
    EXPECT_LT(std::strlen(islemstr), static_cast<std::size_t>(kIslemstrSize)) << number;
  }
  islemstr[0] = '\0';
}

}  // namespace
}  // namespace velundra
