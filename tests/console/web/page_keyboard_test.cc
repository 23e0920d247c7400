#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/web/page_keyboard.h"
#include "support/param_name.h"
#include "tests/console/web/fake_page_bridge.h"

namespace velundra {
namespace {

using testing::PrintTo;

using testing::Arrival;
using testing::script_keys;

struct Case {
  const char* name;
  std::vector<Arrival> arrivals;
  std::vector<int> codes;  // getch, call by call
};

class PageKeyboardCodes : public ::testing::TestWithParam<Case> {};

TEST_P(PageKeyboardCodes, AsTheWidgetSendsThem) {
  script_keys(GetParam().arrivals);
  PageKeyboard page_keys;
  KeyReader keys(page_keys);
  std::vector<int> got;
  for (std::size_t k = 0; k < GetParam().codes.size(); ++k) got.push_back(keys.getch());
  EXPECT_EQ(got, GetParam().codes);
}

// The widget sends each key's bytes in one piece; a piece that leaves a key
// unfinished has its rest within the ESC wait or never.
INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeyboardCodes,
    ::testing::Values(
        Case{"InOnePiece", {{0, "a\x1b[A\r\xc3\xa7\x1b[24~"}}, {'a', 0, 72, 13, 0xE7, 0, 134}},
        Case{"LoneEscAfterItsWait", {{0, "\x1b"}, {500, "x"}}, {27, 'x'}},
        Case{"SequenceSplitWithinTheWait", {{0, "\x1b"}, {20, "[A"}}, {0, 72}},
        Case{"SequenceSplitBeyondTheWait", {{0, "\x1b"}, {80, "[A"}}, {27, '[', 'A'}},
        Case{"CharacterSplitWithinTheWait", {{0, "\xc5"}, {10, "\x9f"}, {20, "1"}}, {'?', '1'}},
        Case{"KeysThatComeLater", {{100, "1"}, {5000, "2"}}, {'1', '2'}},
        // An OSC string longer than a key, in two pieces, is one key up to
        // its end; the key after it is itself.
        Case{"LongStringIsOneKey",
             {{0, "\x1b]11;rgb:" + std::string(100, 'f')}, {10, std::string(100, 'f') + "\x1b\\x"}},
             {0, 0, 'x'}}),
    testing::ParamName());

TEST(PageKeyboard, LoneEscWaitsNoLongerThanItsWait) {
  script_keys({{0, "\x1b"}, {10000, "x"}});
  PageKeyboard page_keys;
  KeyReader keys(page_keys);
  EXPECT_EQ(keys.getch(), 27);
  EXPECT_LE(testing::page_now_ms(), kEscWaitMs + 1);
}

TEST(PageKeyboard, WholeKeysKeepTheirBytesAndDropAHeldSecondCode) {
  script_keys({{0, "\x1b[A\xc5\x9f"}});
  PageKeyboard page_keys;
  KeyReader keys(page_keys);
  EXPECT_EQ(keys.getch(), 0);  // Up: its scan code is held for the next getch
  EXPECT_FALSE(keys.may_wait());
  const KeyPress key = keys.next_key();  // a line's key: the held code goes
  EXPECT_EQ(std::string(key.bytes), "\xc5\x9f");
  EXPECT_EQ(key.codes[0], '?');
  EXPECT_TRUE(keys.may_wait());
}

}  // namespace
}  // namespace velundra
