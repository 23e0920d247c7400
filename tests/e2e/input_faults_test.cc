// What the entry does with input that is no number, too large a number and
// the end of input, typed at a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/entry_steps.h"
#include "e2e/program_texts.h"
#include "e2e/pty_harness.h"
#include "e2e/run_checks.h"
#include "support/param_name.h"

namespace velundra::e2e {
namespace {

using testing::PrintTo;

// Forms the first part of case names, as in "Digit3LonePlus". GoogleTest accepts only letters,
// digits and underscores there and needs the names to be unique.
std::string prompt_name(int k) {
  if (k == 0) return "Target";
  if (k == 6) return "Sixth";
  return "Digit" + std::to_string(k);
}

::testing::AssertionResult drawn_in_range(const PtySession& session, int k) {
  // Fails when no value is shown as well as when it lies outside the prompt's limits, both of
  // which are themselves allowed.
  const auto value = drawn_value(session, k);
  if (!value)
    return ::testing::AssertionFailure() << "no drawn value for " << prompt_name(k) << "\n"
                                         << session.dump();
  const Range range = entry_range(k);
  if (*value < range.low || *value > range.high)
    return ::testing::AssertionFailure() << prompt_name(k) << " drawn as " << *value;
  if (k == 6 && *value % 25 != 0)
    return ::testing::AssertionFailure() << "the sixth is drawn as 25, 50 or 75, not " << *value;
  return ::testing::AssertionSuccess();
}

// The run after the entry ends as a run does: ESC at a report or the total.
void expect_run_completes(PtySession& session, int sixth_drawn_clicks) {
  // `sixth_drawn_clicks` is 1 when the sixth was drawn and 0 when it was typed. end_run() waits
  // for the exit, so the clicks are counted and the terminal's modes compared once the program is
  // done.
  const RunEnd end = end_run(session);
  expect_clean_exit(end.status, session);
  EXPECT_EQ(session.bells(), sixth_drawn_clicks + end.reports);
  expect_modes_as_found(session);
}

// Input ends (Ctrl-D) after `given` of the seven numbers: the rest are drawn.
class EndOfInputAfter : public ::testing::TestWithParam<int> {};

// `given` is both the count of typed numbers and the index of the first drawn one: with 3, numbers
// 0 to 2 are typed and 3 to 6 drawn.
TEST_P(EndOfInputAfter, RestDrawnRunCompletes) {
  const int given = GetParam();
  PtySession session;
  ASSERT_TRUE(answer_range(session, kTypical, 0, given - 1));
  // Ctrl-D ends the input only on an empty line, so the prompt must stand with nothing typed after
  // it.
  ASSERT_TRUE(session.wait_row(entry_row(given), entry_prompt(given)));
  session.type(kEndOfInput);
  ASSERT_TRUE(session.wait_for([&] { return session.row(kClosingRow2) == kClosingLine2; }))
      << "no read may wait once the input has ended\n"
      << session.dump();
  for (int k = 0; k < given; ++k)
    EXPECT_EQ(session.row(entry_row(k)), entry_prompt(k) + std::to_string(kTypical[k]));
  for (int k = given; k <= 6; ++k) EXPECT_TRUE(drawn_in_range(session, k));
  // No Enter moved the cursor down, yet the drawn target has its own row.
  if (given == 0) {
    EXPECT_TRUE(session.row(5).starts_with(kDrawnTarget)) << session.dump();
  }
  // At most six numbers are typed, so the sixth number, index 6, is drawn in each case and clicks
  // once.
  expect_run_completes(session, 1);
}

// Range leaves out its end: the cases are 0 to 6.
INSTANTIATE_TEST_SUITE_P(Given, EndOfInputAfter, ::testing::Range(0, 7),
                         [](const auto& info) { return "Numbers" + std::to_string(info.param); });

// One faulty line at one prompt: `k` is the number asked for, `typed` the line without its Enter,
// `name` the case's name.
struct PromptFault {
  int k;
  std::string typed;
  std::string name;
};

// Pairs each fault with each of the seven prompts: four faults give 28 cases, two give 14.
std::vector<PromptFault> at_every_prompt(
    const std::vector<std::pair<std::string, std::string>>& faults) {
  std::vector<PromptFault> cases;
  for (int k = 0; k <= 6; ++k)
    for (const auto& [name, typed] : faults) cases.push_back({k, typed, prompt_name(k) + name});
  return cases;
}

// A line that holds no number at a first prompt: the number is drawn.
class NoNumberAtFirstPrompt : public ::testing::TestWithParam<PromptFault> {};

// The numbers after k are typed as usual, which also shows that the faulty line leaves nothing
// behind to answer the next prompt.
TEST_P(NoNumberAtFirstPrompt, Drawn) {
  const PromptFault& c = GetParam();
  PtySession session;
  ASSERT_TRUE(answer_range(session, kTypical, 0, c.k - 1));
  ASSERT_TRUE(answer(session, c.k, c.typed));
  ASSERT_TRUE(answer_range(session, kTypical, c.k + 1, 6));
  ASSERT_TRUE(session.wait_row(kClosingRow2, kClosingLine2));
  EXPECT_TRUE(drawn_in_range(session, c.k));
  // A drawn target is shown apart from its prompt, so the typed text stays there; the other
  // numbers show their drawn value on the prompt's own row.
  if (c.k == 0) {
    EXPECT_EQ(session.row(4), entry_prompt(0) + c.typed) << session.dump();
  }
  expect_run_completes(session, c.k == 6 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoNumberAtFirstPrompt,
                         ::testing::ValuesIn(at_every_prompt({{"Letters", "abc"},
                                                              {"LonePlus", "+"},
                                                              {"LoneMinus", "-"},
                                                              {"SignThenLetters", "+x5"}})),
                         testing::ParamName());

// A number past 32 bits is out of range, however its low bits would read:
// each is 2^32 plus a value the prompt would take.
class PastThirtyTwoBits : public ::testing::TestWithParam<PromptFault> {};

// Once the entry is refused, the typical value is typed at the same prompt. The puzzle is then the
// typical one, and its first report proves that no part of the refused number was kept.
TEST_P(PastThirtyTwoBits, AskedAgain) {
  const PromptFault& c = GetParam();
  PtySession session;
  ASSERT_TRUE(answer_range(session, kTypical, 0, c.k - 1));
  ASSERT_TRUE(session.wait_row(entry_row(c.k), entry_prompt(c.k)));
  ASSERT_TRUE(asked_again(session, c.k, c.typed));
  ASSERT_TRUE(answer_range(session, kTypical, c.k, 6));
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  EXPECT_EQ(session.row(entry_row(c.k)), entry_prompt(c.k) + std::to_string(kTypical[c.k]));
  session.type(kEsc);
  ASSERT_TRUE(session.wait_row(report_row(1), esc_total_line(1)));
}

std::vector<PromptFault> past_32_bits() {
  std::vector<PromptFault> cases;
  for (int k = 0; k <= 6; ++k) {
    // For the target this is 4294967296 + 523 = 4294967819, whose low 32 bits read 523. The shift
    // needs 1LL, as a 32-bit int cannot be shifted by 32.
    const long long wrapped = (1LL << 32) + kTypical[k];
    cases.push_back({k, std::to_string(wrapped), prompt_name(k) + "WrapsToValid"});
    // The same from below: -(4294967296 - 523) = -4294966773, which is 523 modulo 2^32.
    cases.push_back({k, "-" + std::to_string((1LL << 32) - kTypical[k]),
                     prompt_name(k) + "NegativeWrapsToValid"});
  }
  // The low 32 bits are 0, which would be taken as a request for a draw.
  cases.push_back({0, "4294967296", "TargetWrapsToZero"});
  // Twenty nines do not fit in 64 bits, signed or unsigned.
  cases.push_back({0, std::string(20, '9'), "TargetTwentyNines"});
  cases.push_back({3, "9223372036854775807", "DigitInt64Max"});
  // This is 2^64 + 5: cut to 64 bits it would read as 5, a valid digit.
  cases.push_back({3, "18446744073709551621", "DigitPast64BitsWrapsToFive"});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, PastThirtyTwoBits, ::testing::ValuesIn(past_32_bits()),
                         testing::ParamName());

// An out-of-range entry, then no number: asked again, never drawn and never
// asked without end.
class NoNumberAfterOutOfRange : public ::testing::TestWithParam<PromptFault> {};

// One above the highest value each prompt takes.
std::string out_of_range(int k) { return k == 0 ? "1000" : k == 6 ? "101" : "10"; }

// The same texts get a number drawn at a first prompt; after a refused entry they must bring the
// prompt back instead.
TEST_P(NoNumberAfterOutOfRange, AskedAgain) {
  const PromptFault& c = GetParam();
  PtySession session;
  ASSERT_TRUE(answer_range(session, kTypical, 0, c.k - 1));
  ASSERT_TRUE(session.wait_row(entry_row(c.k), entry_prompt(c.k)));
  ASSERT_TRUE(asked_again(session, c.k, out_of_range(c.k)));
  ASSERT_TRUE(asked_again(session, c.k, c.typed));
  // A program that kept asking or went on to a draw would change the row in this time.
  session.settle();
  EXPECT_EQ(session.row(entry_row(c.k)), entry_prompt(c.k)) << "asked once more, then waits";
  ASSERT_TRUE(answer_range(session, kTypical, c.k, 6));
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  session.type(kEsc);
  ASSERT_TRUE(session.wait_row(report_row(1), esc_total_line(1)));
}

INSTANTIATE_TEST_SUITE_P(Cases, NoNumberAfterOutOfRange,
                         ::testing::ValuesIn(at_every_prompt({{"Letters", "abc"},
                                                              {"LonePlus", "+"}})),
                         testing::ParamName());

// An out-of-range entry, then the end of input: that number and the rest are
// drawn, and the run completes.
class OutOfRangeThenEndOfInput : public ::testing::TestWithParam<int> {};

// asked_again() returns once the prompt stands alone again, so Ctrl-D falls on an empty line and
// ends the input.
TEST_P(OutOfRangeThenEndOfInput, DrawnRunCompletes) {
  const int k = GetParam();
  PtySession session;
  ASSERT_TRUE(answer_range(session, kTypical, 0, k - 1));
  ASSERT_TRUE(session.wait_row(entry_row(k), entry_prompt(k)));
  ASSERT_TRUE(asked_again(session, k, out_of_range(k)));
  session.type(kEndOfInput);
  ASSERT_TRUE(session.wait_for([&] { return session.row(kClosingRow2) == kClosingLine2; }))
      << "no read may wait once the input has ended\n"
      << session.dump();
  // Starts at k itself: the refused entry must not stand as its value.
  for (int j = k; j <= 6; ++j) EXPECT_TRUE(drawn_in_range(session, j));
  if (k == 0) {
    EXPECT_TRUE(session.row(5).starts_with(kDrawnTarget)) << session.dump();
  }
  // The input ends at or before the sixth's prompt, so the sixth is drawn in each case.
  expect_run_completes(session, 1);
}

INSTANTIATE_TEST_SUITE_P(Prompts, OutOfRangeThenEndOfInput, ::testing::Range(0, 7),
                         [](const auto& info) { return prompt_name(info.param); });

}  // namespace
}  // namespace velundra::e2e
