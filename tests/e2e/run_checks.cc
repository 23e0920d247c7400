/*
 * Turns a run's exit status and the modes it left into GoogleTest failures; the overload that
 * waits hands its status to the one that judges it.
 */
#include "e2e/run_checks.h"

#include <string>

namespace velundra::e2e {

namespace {

// An empty reason adds nothing, so the message gets no blank line.
std::string with_why(std::string_view why) {
  return why.empty() ? std::string() : std::string(why) + "\n";
}

}  // namespace

// Hands `where` on, since its default would name the call in here, not the test's.
void expect_clean_exit(PtySession& session, std::string_view why, CallSite where) {
  const auto status = session.wait_exit();
  expect_clean_exit(status, session, why, where);
}

// Each failure names the test's own line too, through the trace.
void expect_clean_exit(const std::optional<ProcessStatus>& status, const PtySession& session,
                       std::string_view why, CallSite where) {
  const ::testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), "");
  // With no status this returns before the dereference below, but the calling test goes on.
  ASSERT_TRUE(status) << "still running\n" << with_why(why) << session.dump();
  EXPECT_TRUE(status->success()) << status->describe() << "\n" << with_why(why) << session.dump();
}

void expect_modes_as_found(const PtySession& session, std::string_view why, CallSite where) {
  const ::testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), "");
  // Read once, so the comparison and the differences listed are of the same modes.
  const TerminalModes now = session.modes_now();
  EXPECT_TRUE(now == session.modes_before())
      << "modes changed: " << now.difference(session.modes_before()) << "\n"
      << with_why(why) << session.dump();
}

}  // namespace velundra::e2e
