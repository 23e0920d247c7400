/*
 * Runs SayilariGir against a scripted console and checks the target in usayi, the six numbers in
 * sayi and the text the console received. A test either queues ready values through numbers() or
 * hands raw text to type(), which goes through the real number reader. Expected output is put
 * together from the ask_ and drawn_ helpers, so a test states the order of the dialogue. The
 * generator has to be seeded before each entry, because a drawn number depends on how many draws
 * came before it.
 */
#include "dialogue/number_entry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/generator.h"
#include "entry_texts.h"
#include "script_console.h"
#include "shared/state.h"

namespace velundra {
namespace {

using testing::ask_digit;
using testing::ask_sixth;
using testing::ask_target;
using testing::drawn_digit;
using testing::drawn_sixth;
using testing::drawn_target;
using testing::kClosing;
using testing::ScriptScope;
using Six = std::array<std::int32_t, 6>;

Six six(const SearchContext& run) {
  return {run.sayi[0], run.sayi[1], run.sayi[2], run.sayi[3], run.sayi[4], run.sayi[5]};
}

// Every case starts from seed 1: the draws are then 346, 130, 10982, 1090,
// 11656, 7117, 17595 scaled to their ranges.
class EntryTest : public ::testing::Test {
 protected:
  // Typed numbers use up no draws, so the first number that has to be drawn gets 346, whichever
  // prompt it belongs to.
  void SetUp() override { seed_generator(1); }
  // Queues the answers in prompt order. Reads past the end of the list act as the end of input,
  // which EndOfInputDrawsWhatIsLeft relies on.
  void numbers(std::initializer_list<std::optional<std::int32_t>> list) {
    for (const auto& n : list) scope->numbers.push_back(n);
  }
  ScriptScope scope;
  SearchContext run;
};

TEST_F(EntryTest, TypedPuzzleIsExchangedAndShownRowByRow) {
  numbers({523, 3, 7, 1, 9, 2, 75});
  SayilariGir(run);
  EXPECT_EQ(run.usayi, 523);
  // The first digit and the sixth number have changed places: 3 answered the first digit prompt
  // and ends in sayi[5], 75 was typed last and ends in sayi[0].
  EXPECT_EQ(six(run), (Six{75, 7, 1, 9, 2, 3}));
  EXPECT_EQ(scope->out, testing::typed_entry());
  EXPECT_EQ(scope->clicks, 0);
}

// Which number gets the value, and which value.
struct Entry {
  int position;  // 0 target, 1 to 5 digits, 6 the sixth number
  std::int32_t value;
};

// Builds a full script in which a change is answered at its prompt before that position's valid
// fallback. For {6, 24} the result is 500, 5, 5, 5, 5, 5, 24, 50, so a refused value is followed
// by one that lets the entry go on.
std::vector<std::optional<std::int32_t>> script_with(std::vector<Entry> changes) {
  std::vector<std::vector<std::int32_t>> per(7);
  for (const Entry& e : changes) per[e.position].push_back(e.value);
  const std::int32_t fallback[7] = {500, 5, 5, 5, 5, 5, 50};
  std::vector<std::optional<std::int32_t>> out;
  for (int p = 0; p < 7; ++p) {
    for (const auto v : per[p]) out.push_back(v);
    out.push_back(fallback[p]);
  }
  return out;
}

// Finds an answer after the exchange: positions 2 to 5 keep their order in sayi[1] to sayi[4],
// while 1 and 6 sit at opposite ends.
std::int32_t value_at(const SearchContext& run, int position) {
  if (position == 0) return run.usayi;
  if (position == 1) return run.sayi[5];  // exchanged
  if (position == 6) return run.sayi[0];
  return run.sayi[position - 1];
}

std::string ask_at(int position) {
  if (position == 0) return ask_target();
  if (position == 6) return ask_sixth();
  return ask_digit(position);
}

TEST_F(EntryTest, BoundsAreAccepted) {
  const Entry cases[] = {{0, 100}, {0, 999}, {1, 1},   {1, 9},  {3, 1},
                         {5, 9},   {6, 25},  {6, 100}, {6, 33}, {6, 75}};
  for (const Entry& c : cases) {
    SCOPED_TRACE(::testing::Message() << "position " << c.position << " value " << c.value);
    // A console per case keeps its output, clicks and reads apart from the other cases; run and
    // the seed are reset for the same reason.
    ScriptScope local;
    run = {};
    seed_generator(1);
    // With no changes the script has exactly one entry per position, so a position is also its
    // index in the queue.
    for (const auto& n : script_with({})) local->numbers.push_back(n);
    // Put the case's value in place of its position's fallback.
    local->numbers[static_cast<std::size_t>(c.position)] = c.value;
    SayilariGir(run);
    EXPECT_EQ(value_at(run, c.position), c.value);
    EXPECT_EQ(local->out, testing::typed_entry());  // each prompt once, nothing drawn
  }
}

TEST_F(EntryTest, OutOfRangeIsAskedAgainOnTheSameRow) {
  // Zero is not among these values because it asks for a draw instead of being refused.
  const Entry cases[] = {{0, 99}, {0, 1000}, {0, -523}, {1, 10},  {2, -1},
                         {5, 10}, {6, 24},   {6, 101},  {6, -75}, {6, 2147483647}};
  for (const Entry& c : cases) {
    SCOPED_TRACE(::testing::Message() << "position " << c.position << " value " << c.value);
    ScriptScope local;
    run = {};
    seed_generator(1);
    for (const auto& n : script_with({c})) local->numbers.push_back(n);
    SayilariGir(run);
    // The two prompts must be adjacent, so nothing may be printed between a refusal and the
    // repeated question.
    const std::string twice = ask_at(c.position) + ask_at(c.position);
    EXPECT_NE(local->out.find(twice), std::string::npos) << local->out;
    EXPECT_EQ(local->clicks, 0);
    EXPECT_EQ(local->out.find("Ulaşılması"), std::string::npos);
    // Seven prompts and one repeat make eight reads.
    EXPECT_EQ(local->reads, 8);
  }
}

TEST_F(EntryTest, ZerosAreDrawnAndShownInPlace) {
  numbers({0, 0, 0, 0, 0, 0, 0});
  SayilariGir(run);
  // Target 346*900/32768 + 100; digits from 130, 10982, 1090, 11656, 7117;
  // the click, then the sixth from 17595.
  const std::string expected = ask_target() + drawn_target(109) +  //
                               ask_digit(1) + drawn_digit(1, 1) +  //
                               ask_digit(2) + drawn_digit(2, 4) +  //
                               ask_digit(3) + drawn_digit(3, 1) +  //
                               ask_digit(4) + drawn_digit(4, 4) +  //
                               ask_digit(5) + drawn_digit(5, 2) +  //
                               ask_sixth() + "<tik>" + drawn_sixth(50) + kClosing;
  // The <tik> marker stands before the sixth number's text, so this comparison also fixes the
  // moment of the click.
  EXPECT_EQ(scope->out, expected);
  EXPECT_EQ(run.usayi, 109);
  EXPECT_EQ(six(run), (Six{50, 4, 1, 4, 2, 1}));
  EXPECT_EQ(scope->clicks, 1);
}

// The refused 5 takes no draw, so the zero after it still gets 346 and the target becomes 109.
TEST_F(EntryTest, ZeroAfterAnOutOfRangeEntryIsDrawn) {
  numbers({5, 0, 3, 7, 1, 9, 2, 75});
  SayilariGir(run);
  EXPECT_EQ(run.usayi, 109);
  EXPECT_EQ(scope->out.substr(0, (ask_target() + ask_target() + drawn_target(109)).size()),
            ask_target() + ask_target() + drawn_target(109));
}

// Blanks and line ends separate numbers alike, and the prompts come out the same as for queued
// answers.
TEST_F(EntryTest, SeveralNumbersOnOneLineAnswerTheFollowingPrompts) {
  scope->type("523 3 7\n1 9 2 75\n");
  SayilariGir(run);
  EXPECT_EQ(run.usayi, 523);
  EXPECT_EQ(six(run), (Six{75, 7, 1, 9, 2, 3}));
  EXPECT_EQ(scope->out, testing::typed_entry());
}

// Empty lines bring no new prompt. The -3 is read as a number and refused for digit 1, hence the
// doubled ask_digit(1).
TEST_F(EntryTest, PlusSignEmptyLinesAndNegatives) {
  scope->type("\n\n+523\n-3\n+3 7 1 9 2 75\n");
  SayilariGir(run);
  EXPECT_EQ(run.usayi, 523);
  EXPECT_EQ(six(run), (Six{75, 7, 1, 9, 2, 3}));
  const std::string expected = ask_target() + ask_digit(1) + ask_digit(1) + ask_digit(2) +
                               ask_digit(3) + ask_digit(4) + ask_digit(5) + ask_sixth() + kClosing;
  EXPECT_EQ(scope->out, expected);
}

TEST_F(EntryTest, GarbageAtAFirstPromptDrawsTheNumber) {
  scope->type("abc 5 6\n3 7 1 9 2 75\n");
  SayilariGir(run);
  EXPECT_EQ(run.usayi, 109);  // the 5 and 6 went with the rest of the garbage line
  EXPECT_EQ(six(run), (Six{75, 7, 1, 9, 2, 3}));
  EXPECT_EQ(scope->out.substr(0, (ask_target() + drawn_target(109) + ask_digit(1)).size()),
            ask_target() + drawn_target(109) + ask_digit(1));
}

// Garbage leads to a new question here, not to a draw, since a refused value came before it. The
// target is asked three times, for 1000, xyz and 523; the 5 is dropped with its line.
TEST_F(EntryTest, GarbageAfterAnOutOfRangeEntryAsksAgain) {
  scope->type("1000\nxyz 5\n523\n3 7 1 9 2 75\n");
  SayilariGir(run);
  EXPECT_EQ(run.usayi, 523);
  const std::string expected = ask_target() + ask_target() + ask_target() + ask_digit(1);
  EXPECT_EQ(scope->out.substr(0, expected.size()), expected);
  EXPECT_EQ(scope->clicks, 0);
}

TEST_F(EntryTest, EndOfInputDrawsWhatIsLeft) {
  numbers({523, 3});  // and then the input ends
  SayilariGir(run);
  EXPECT_EQ(run.usayi, 523);
  // Digits 2 to 5 from 346, 130, 10982, 1090; the sixth from 11656.
  EXPECT_EQ(six(run), (Six{50, 1, 1, 4, 1, 3}));
  EXPECT_EQ(scope->clicks, 1);
  // Two reads succeed, then one fails for each of the five numbers left.
  EXPECT_EQ(scope->reads, 2 + 5);
}

// Garbage after a refused value asks again, which would never stop if the end of input did the
// same. The end of input must therefore lead to a draw.
TEST_F(EntryTest, EndOfInputWithAnOutOfRangeEntryPendingDrawsIt) {
  struct Case {
    const char* input;
    std::int32_t target;
    Six six;
    std::string start;  // how the output begins
  };
  const Case cases[] = {
      // The sixth number holds 101 when the input ends: drawn from 346.
      {"523 3 7 1 9 2 101",
       523,
       {25, 7, 1, 9, 2, 3},
       testing::typed_entry().substr(0, testing::typed_entry().size() - kClosing.size()) +
           ask_sixth() + "<tik>" + drawn_sixth(25)},
      // The target holds 1000: drawn from 346, then every digit and the sixth.
      {"1000", 109, {50, 4, 1, 4, 2, 1}, ask_target() + ask_target() + drawn_target(109)},
      // A digit holds 10 and the input ends in garbage.
      {"523 10 x",
       523,
       {25, 1, 4, 1, 4, 1},
       ask_target() + ask_digit(1) + ask_digit(1) + ask_digit(1) + drawn_digit(1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ScriptScope local;
    run = {};
    seed_generator(1);
    local->type(c.input);
    SayilariGir(run);
    EXPECT_EQ(run.usayi, c.target);
    EXPECT_EQ(six(run), c.six);
    EXPECT_EQ(local->out.substr(0, c.start.size()), c.start);
    // The third case needs the most reads, nine: one for the target, three for digit 1 and five
    // for the rest.
    EXPECT_LT(local->reads, 12);  // no prompt repeats without end
  }
}

}  // namespace
}  // namespace velundra
