// Steps a person takes at the terminal: answering the entry's prompts and
// ending a run whose reports cannot be known in advance.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "e2e/program_texts.h"
#include "e2e/pty_harness.h"

namespace velundra::e2e {

inline constexpr const char* kEsc = "\x1b";
inline constexpr const char* kEndOfInput = "\x04";  // Ctrl-D at the start of a line

// Each step waits for what it needs on the screen; a failure says what did
// not show and carries the screen.

// Waits for number k's prompt alone on its row, then types the line.
::testing::AssertionResult answer(PtySession& session, int k, std::string_view typed);
// Answers numbers `from` to `to` (inclusive) with the puzzle's values.
::testing::AssertionResult answer_range(PtySession& session, const Puzzle& puzzle, int from,
                                        int to);
// Types a line that number k must not take, and waits until its prompt
// stands again alone on its row.
::testing::AssertionResult asked_again(PtySession& session, int k, std::string_view typed);
// Answers every prompt with the typical puzzle and waits for its first
// report on its row.
::testing::AssertionResult reach_first_report(PtySession& session);

// The value shown for number k when it was drawn; nothing when the screen
// shows no drawn value for it.
std::optional<long> drawn_value(const PtySession& session, int k);

// What the end of a run showed.
struct RunEnd {
  int reports = 0;  // reports shown before the run ended (0 or 1)
  std::optional<ProcessStatus> status;
};
// Ends a run after the entry: ESC at the first report, or the total when no
// calculation reaches the target.
RunEnd end_run(PtySession& session);

}  // namespace velundra::e2e
