// The program's 80 x 25 screen on a terminal of another size: every row it
// writes takes as many of the terminal's rows as its text needs, so that
// every line reads whole; a resize draws the screen again reflowed at the new
// size, and the entry goes on where its cursor stood on the program's screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "e2e/entry_steps.h"
#include "e2e/program_texts.h"
#include "e2e/pty_harness.h"
#include "support/param_name.h"

namespace velundra::e2e {
namespace {

using testing::PrintTo;

std::string entered(int k, const std::string& typed) { return entry_prompt(k) + typed; }

// The program's rows, banner to first report, after the typical entry with
// `first` typed at the first digit's prompt (the other digits each at their
// own when it is a single digit).
std::vector<std::string> program_rows(const std::string& first) {
  std::vector<std::string> rows = {
      kBannerTitle,
      std::string("Velundra geliştiricileri tarafından yazıldı") + kBetaMarker,
      kBannerFiveSteps,
      entered(0, "523"),
      "",
      entered(1, first)};
  const bool one_line = first.size() > 1;
  for (int k = 2; k <= 5; ++k)
    rows.push_back(one_line ? entry_prompt(k) : entered(k, std::to_string(kTypical[k])));
  rows.push_back(entered(6, "75"));
  rows.emplace_back(kClosingLine1);
  rows.emplace_back(kClosingLine2);
  rows.emplace_back(kTypicalFirstReport);
  return rows;
}

struct SizeCase {
  int columns;
  int rows;
  bool pasted;  // the whole entry at once, else a number after each prompt
};

std::ostream& operator<<(std::ostream& out, const SizeCase& c) {
  return out << c.columns << "x" << c.rows << (c.pasted ? " pasted" : " typed");
}

class EverySize : public ::testing::TestWithParam<SizeCase> {};

// Waits until the program has written the prompt of number k since `mark`
// (a narrow terminal wraps it over rows of its own).
::testing::AssertionResult prompt_written(PtySession& session, std::size_t mark, int k) {
  const std::string prompt = entry_prompt(k);
  return session.wait_for(
      [&] { return session.output_since(mark).find(prompt) != std::string_view::npos; },
      PtySession::kGuard, prompt);
}

// The typical puzzle, typed and pasted: every line the program wrote reads
// whole in the terminal's rows, those that scrolled away included, and no
// row is written over.
TEST_P(EverySize, EveryLineReadsWhole) {
  const SizeCase& c = GetParam();
  PtyOptions options;
  options.columns = c.columns;
  options.rows = c.rows;
  PtySession session(options);
  ASSERT_TRUE(prompt_written(session, 0, 0)) << session.dump();
  if (c.pasted) {
    session.type("523\r3 7 2 9 4\r75\r");
  } else {
    for (int k = 0; k <= 6; ++k) {
      const std::size_t mark = session.mark();
      if (k > 0) {
        ASSERT_TRUE(prompt_written(session, mark, k)) << session.dump();
      }
      session.type(std::to_string(kTypical[k]) + "\r");
    }
  }
  const std::vector<std::string> expected =
      stacked(program_rows(c.pasted ? "3 7 2 9 4" : "3"), c.columns);
  EXPECT_TRUE(session.wait_for([&] { return session.all_lines() == expected; })) << session.dump();
  for (std::size_t i = 0; i < expected.size() && i < session.all_lines().size(); ++i)
    EXPECT_EQ(session.all_lines()[i], expected[i]) << "line " << i;
  session.type(kEsc);
  const auto status = session.wait_exit();
  ASSERT_TRUE(status) << session.dump();
  EXPECT_TRUE(status->success()) << status->describe();
}

std::vector<SizeCase> every_size() {
  std::vector<SizeCase> cases;
  for (const int columns : {20, 40, 60, 77, 80, 120})
    for (const int rows : {10, 25, 40})
      for (const bool pasted : {false, true}) cases.push_back({columns, rows, pasted});
  return cases;
}

std::string size_name(const ::testing::TestParamInfo<SizeCase>& info) {
  return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows) +
         (info.param.pasted ? "Pasted" : "Typed");
}

INSTANTIATE_TEST_SUITE_P(Sizes, EverySize, ::testing::ValuesIn(every_size()), size_name);

// Narrower than the cursor's column and back, as a tmux split and its zoom
// do: the cursor comes back after the numbers typed so far, and typing and
// erasing go on there, never over the prompt.
TEST(Resize, NarrowerThanTheCursorAndBackThenTypingAndErasing) {
  PtySession session;
  ASSERT_TRUE(answer(session, 0, "523"));
  ASSERT_TRUE(session.wait_row(entry_row(1), entry_prompt(1)));
  session.type("3 7 2");
  ASSERT_TRUE(session.wait_row(entry_row(1), entered(1, "3 7 2")));
  session.resize(15, 40);
  ASSERT_TRUE(session.wait_for([&] {
    return session.screen() ==
           in_view(stacked({kBannerTitle,
                            std::string("Velundra geliştiricileri tarafından "
                                        "yazıldı") +
                                kBetaMarker,
                            kBannerFiveSteps, entered(0, "523"), "", entered(1, "3 7 2")},
                           40),
                   15);
  })) << session.dump();
  session.resize(25, 80);
  ASSERT_TRUE(session.wait_row(entry_row(1), entered(1, "3 7 2"))) << session.dump();
  session.type(" 9 44\x7f");
  ASSERT_TRUE(session.wait_row(entry_row(1), entered(1, "3 7 2 9 4"))) << session.dump();
  session.type("\r75\r");
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport)) << session.dump();
  const std::vector<std::string> rows = program_rows("3 7 2 9 4");
  for (int r = 1; r <= kFirstReportRow; ++r)
    EXPECT_EQ(session.row(r), rows[static_cast<std::size_t>(r - 1)]) << "row " << r;
  session.type(kEsc);
  ASSERT_TRUE(session.wait_exit()) << session.dump();
}

// Lower than the entry's row and back: the rows keep their places on the
// program's screen, so the prompts that follow stand right below the ones
// before, with no row left empty between.
TEST(Resize, LowerThanTheEntryAndBack) {
  PtySession session;
  ASSERT_TRUE(answer_range(session, kTypical, 0, 1));
  ASSERT_TRUE(session.wait_row(entry_row(2), entry_prompt(2)));
  session.resize(4, 80);
  ASSERT_TRUE(session.wait_row(4, entry_prompt(2))) << session.dump();
  EXPECT_EQ(session.row(3), entered(1, "3")) << session.dump();
  session.type("7\r");
  ASSERT_TRUE(session.wait_row(4, entry_prompt(3))) << session.dump();
  EXPECT_EQ(session.row(3), entered(2, "7")) << session.dump();
  session.resize(25, 80);
  ASSERT_TRUE(session.wait_row(entry_row(3), entry_prompt(3))) << session.dump();
  session.type("2\r9\r4\r75\r");
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport)) << session.dump();
  const std::vector<std::string> rows = program_rows("3");
  for (int r = 1; r <= kFirstReportRow; ++r)
    EXPECT_EQ(session.row(r), rows[static_cast<std::size_t>(r - 1)]) << "row " << r;
  session.type(kEsc);
  ASSERT_TRUE(session.wait_exit()) << session.dump();
}

// At a report, and many resizes in a row without a pause: the screen is the
// program's reflowed at the last size, and the reports go on below.
TEST(Resize, AtAReportAndManyInARow) {
  PtySession session;
  ASSERT_TRUE(reach_first_report(session));
  ASSERT_TRUE(session.wait_row(kFirstReportRow, kTypicalFirstReport));
  const std::vector<std::string> rows = program_rows("3");
  session.resize(25, 40);
  ASSERT_TRUE(session.wait_for([&] { return session.screen() == in_view(stacked(rows, 40), 25); }))
      << session.dump();
  const int sizes[][2] = {{10, 20}, {40, 120}, {5, 33}, {25, 77}, {12, 61}, {30, 21}};
  for (const auto& size : sizes) session.resize(size[0], size[1]);
  ASSERT_TRUE(session.wait_for([&] { return session.screen() == in_view(stacked(rows, 21), 30); }))
      << session.dump();
  session.type("x");
  std::vector<std::string> more = rows;
  more.push_back(on_screen(report_lines(kTypical)[1]));
  ASSERT_TRUE(session.wait_for([&] { return session.screen() == in_view(stacked(more, 21), 30); }))
      << session.dump();
  session.type(kEsc);
  ASSERT_TRUE(session.wait_exit()) << session.dump();
}

}  // namespace
}  // namespace velundra::e2e
