#include "console/web/page_keyboard.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/run_console.h"
#include "console/web/page_system.h"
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

void count_redraw(void* count) { ++*static_cast<int*>(count); }

TEST(PageKeyboard, ANewSizeIsARedrawAndTheWaitGoesOn) {
  // At a report's wait, and inside the ESC wait, whose deadline stays: the
  // redraw comes once the key is whole.
  script_keys({{10, "", 20, 40}, {30, "x"}, {100, "\x1b"}, {110, "", 10, 30}, {500, "[A"}});
  PageKeyboard page_keys;
  int redraws = 0;
  KeyReader keys(page_keys, RedrawHook{count_redraw, &redraws});
  EXPECT_EQ(keys.getch(), 'x');
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(keys.getch(), 27) << "the ESC wait ended at its deadline";
  EXPECT_LE(testing::page_now_ms(), 100 + kEscWaitMs + 1);
  EXPECT_EQ(keys.getch(), '[');
  EXPECT_EQ(redraws, 2);
}

// The page's console of a run: a new size of the widget while the entry
// waits is drawn again at once, at that size.
TEST(PageSystem, ANewSizeWhileTheEntryWaitsIsDrawnAgainAtIt) {
  script_keys({{0, "52"}, {50, "", 30, 40}, {100, "3\r"}});
  PageSystem page;
  RunConsole console(page);
  console.write("Ulasilmasi gereken 3 basamakl\xc4\xb1 say\xc4\xb1 (rasgele i\xc3\xa7in 0 girin):");
  std::int32_t value = 0;
  ASSERT_EQ(console.read_number(value), ReadResult::kNumber);
  EXPECT_EQ(value, 523);
  // The redraw: the screen cleared, then the prompt at 40 columns, the
  // typed digits after it.
  const std::size_t clear = testing::written.find("\x1b[2J");
  ASSERT_NE(clear, std::string::npos) << testing::written;
  EXPECT_NE(testing::written.find("52", clear), std::string::npos) << testing::written;
}

// The page is told the run's lines from the copy of the screen: each row
// that scrolled off once, as it read when it left, then the screen's rows.
TEST(PageSystem, TellsThePageEveryLineOnceWhole) {
  script_keys({{0, "5\r"}});
  PageSystem page;
  RunConsole console(page);
  std::vector<std::string> expected;
  for (int k = 0; k < 30; ++k) {
    // Written over before it ends: the line reads as it was left.
    console.write("eski\rline " + std::to_string(k) + "\n");
    expected.push_back("line " + std::to_string(k));
  }
  std::int32_t value = 0;
  ASSERT_EQ(console.read_number(value), ReadResult::kNumber);
  expected.push_back("5");
  ASSERT_GE(testing::lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(testing::lines.begin(), testing::lines.begin() + 31),
            expected);
  // The cursor's line is the last, below the answer, on the screen's last row.
  EXPECT_EQ(testing::cursor_line, 31);
  EXPECT_EQ(testing::lines.size(), 32u);
}

}  // namespace
}  // namespace velundra
