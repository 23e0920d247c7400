/*
 * Drives a run through the terminal by waiting for text on a known row before typing, so that keys
 * do not run ahead of the prompts. Numbers are indexed 0 to 6, and the index picks both the row
 * and the prompt text. Steps that can fail hand the first failure straight back to the calling
 * test, while the end of a run is returned as data to be checked there.
 */
#include "e2e/entry_steps.h"

namespace velundra::e2e {

::testing::AssertionResult answer(PtySession& session, int k, std::string_view typed) {
  ::testing::AssertionResult prompt = session.wait_row(entry_row(k), entry_prompt(k));
  if (!prompt) return prompt;
  session.type(typed);
  session.type("\r");
  // Success means the keys were sent, not that the number was taken; the next number's wait for
  // its own prompt shows that.
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult answer_range(PtySession& session, const Puzzle& puzzle, int from,
                                        int to) {
  // An empty range, such as 4 to 3, types nothing and succeeds.
  for (int k = from; k <= to; ++k) {
    ::testing::AssertionResult answered = answer(session, k, std::to_string(puzzle[k]));
    if (!answered) return answered;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult reach_first_report(PtySession& session) {
  ::testing::AssertionResult entered = answer_range(session, kTypical, 0, 6);
  if (!entered) return entered;
  return session.wait_row(kFirstReportRow, kTypicalFirstReport);
}

::testing::AssertionResult asked_again(PtySession& session, int k, std::string_view typed) {
  const std::string prompt = entry_prompt(k);
  // Taken before typing, since a mark set afterwards could miss a quick redraw.
  const std::size_t mark = session.mark();
  session.type(typed);
  session.type("\r");
  // The prompt asked anew after the typing, not the one still on screen: its
  // row written again, or the echo erased from it.
  return session.wait_for(
      [&] {
        const std::string_view since = session.output_since(mark);
        return (since.find(prompt) != std::string_view::npos ||
                since.find("\x1b[K") != std::string_view::npos) &&
               session.row(entry_row(k)) == prompt;
      },
      PtySession::kGuard, "the prompt asked again");
}

std::optional<long> drawn_value(const PtySession& session, int k) {
  if (k == 0) {
    // Below the prompt, or after it when no Enter moved the cursor down.
    for (int r : {4, 5})
      if (const auto value = number_after(session.row(r), kDrawnTarget)) return value;
    return std::nullopt;
  }
  const std::string row = session.row(entry_row(k));
  const std::string prefix = k == 6 ? std::string(kDrawnSixth) : drawn_digit(k);
  if (!row.starts_with(prefix)) return std::nullopt;
  return number_after(row, prefix);
}

RunEnd end_run(PtySession& session) {
  RunEnd end;
  std::optional<int> report_at;
  std::optional<int> total_at;
  // Rows are read downwards and the first match ends the scan, so at most one of the two is set.
  session.wait_for([&] {
    for (int r = kClosingRow1; r <= PtySession::kRows; ++r) {
      const std::string row = session.row(r);
      if (row.starts_with("komb.:")) report_at = r;
      if (row.starts_with("Toplam ")) total_at = r;
      if (report_at || total_at) return true;
    }
    return false;
  });
  if (report_at) {
    end.reports = 1;
    session.type(kEsc);
  }
  end.status = session.wait_exit();
  return end;
}

}  // namespace velundra::e2e
