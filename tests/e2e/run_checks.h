// How a run under the pseudo-terminal ended, checked alike in every test:
// the program ended, with status 0, and left the terminal's modes as it found
// them. A failure names the line of the test that asked, says what was seen
// and carries the screen.
#pragma once

#include <optional>
#include <source_location>
#include <string_view>

#include "e2e/pty_harness.h"

namespace velundra::e2e {

// Waits for the program to end and expects status 0. A program still
// running when the guard runs out fails with `why` and the screen, and the
// status is not looked at.
void expect_clean_exit(PtySession& session, std::string_view why = {},
                       std::source_location where = std::source_location::current());
// The same for a status already waited for; nothing: still running.
void expect_clean_exit(const std::optional<ProcessStatus>& status, const PtySession& session,
                       std::string_view why = {},
                       std::source_location where = std::source_location::current());

// The terminal's modes are the ones the program found; otherwise the fields
// that differ, `why` and the screen.
void expect_modes_as_found(const PtySession& session, std::string_view why = {},
                           std::source_location where = std::source_location::current());

}  // namespace velundra::e2e
