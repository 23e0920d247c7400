// Every way out leaves the terminal's modes as the program found them.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>

#include "e2e/entry_steps.h"
#include "e2e/program_texts.h"
#include "e2e/pty_harness.h"

namespace velundra::e2e {
namespace {

::testing::AssertionResult modes_as_found(const PtySession& session) {
  const TerminalModes now = session.modes_now();
  if (now == session.modes_before()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "modes changed: " << now.difference(session.modes_before()) << "\n"
         << session.dump();
}

bool in_key_mode(const PtySession& session) {
  const TerminalModes now = session.modes_now();
  return !now.canonical() && !now.echoing();
}

struct WayOut {
  const char* name;
  std::function<void(PtySession&)> act;
  bool success;  // ends with status 0
};

void PrintTo(const WayOut& c, std::ostream* out) { *out << c.name; }

// Ways out while the program waits for a key after the first report.
class WayOutAtKeyWait : public ::testing::TestWithParam<WayOut> {};

TEST_P(WayOutAtKeyWait, ModesAsFound) {
  PtySession session;
  ASSERT_TRUE(answer_range(session, kTypical, 0, 6)) << session.dump();
  ASSERT_TRUE(session.wait_row(14, kTypicalFirstReport)) << session.dump();
  ASSERT_TRUE(session.wait_for([&] { return in_key_mode(session); }))
      << "the key wait reads keys without echo, one at a time";
  GetParam().act(session);
  const auto status = session.wait_exit();
  ASSERT_TRUE(status) << session.dump();
  if (GetParam().success)
    EXPECT_TRUE(status->success()) << status->describe();
  else
    EXPECT_FALSE(status->success()) << "an interrupted run is no success: " << status->describe();
  EXPECT_TRUE(modes_as_found(session));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WayOutAtKeyWait,
    ::testing::Values(WayOut{"Esc", [](PtySession& s) { s.type(kEsc); }, true},
                      WayOut{"CtrlC", [](PtySession& s) { s.type("\x03"); }, false},
                      WayOut{"CtrlBackslash", [](PtySession& s) { s.type("\x1c"); }, false},
                      WayOut{"Sigint", [](PtySession& s) { s.signal(SIGINT); }, false},
                      WayOut{"Sigterm", [](PtySession& s) { s.signal(SIGTERM); }, false},
                      WayOut{"Sighup", [](PtySession& s) { s.signal(SIGHUP); }, false},
                      WayOut{"Sigquit", [](PtySession& s) { s.signal(SIGQUIT); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The same signals while a number is being typed.
class WayOutAtEntry : public ::testing::TestWithParam<WayOut> {};

TEST_P(WayOutAtEntry, ModesAsFound) {
  PtySession session;
  ASSERT_TRUE(answer_range(session, kTypical, 0, 2)) << session.dump();
  ASSERT_TRUE(session.wait_row(entry_row(3), entry_prompt(3))) << session.dump();
  session.type("7");  // half a line typed
  GetParam().act(session);
  const auto status = session.wait_exit();
  ASSERT_TRUE(status) << session.dump();
  EXPECT_FALSE(status->success()) << status->describe();
  EXPECT_TRUE(modes_as_found(session));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WayOutAtEntry,
    ::testing::Values(WayOut{"CtrlC", [](PtySession& s) { s.type("\x03"); }, false},
                      WayOut{"Sigterm", [](PtySession& s) { s.signal(SIGTERM); }, false},
                      WayOut{"Sighup", [](PtySession& s) { s.signal(SIGHUP); }, false},
                      WayOut{"Sigquit", [](PtySession& s) { s.signal(SIGQUIT); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WayOut, TheTotalLeavesModesAsFound) {
  PtySession session;
  ASSERT_TRUE(answer_range(session, {997, 1, 1, 1, 1, 1, 25}, 0, 6)) << session.dump();
  const auto status = session.wait_exit();
  ASSERT_TRUE(status) << session.dump();
  EXPECT_TRUE(status->success()) << status->describe();
  EXPECT_TRUE(modes_as_found(session));
}

struct Stop {
  const char* name;
  std::function<void(PtySession&)> act;
};

void PrintTo(const Stop& c, std::ostream* out) { *out << c.name; }

// A stop at the key wait gives the terminal back as found; after SIGCONT the
// wait goes on in key mode.
class StopAtKeyWait : public ::testing::TestWithParam<Stop> {};

TEST_P(StopAtKeyWait, ModesRestoredWhileStoppedKeyModeAfterContinue) {
  PtySession session;
  ASSERT_TRUE(answer_range(session, kTypical, 0, 6)) << session.dump();
  ASSERT_TRUE(session.wait_row(14, kTypicalFirstReport)) << session.dump();
  ASSERT_TRUE(session.wait_for([&] { return in_key_mode(session); }));
  GetParam().act(session);
  ASSERT_TRUE(session.wait_stopped()) << session.dump();
  EXPECT_TRUE(modes_as_found(session));

  session.signal(SIGCONT);
  ASSERT_TRUE(session.wait_for([&] { return !session.stopped() && in_key_mode(session); }))
      << "key mode again after SIGCONT: " << session.modes_now();
  EXPECT_EQ(session.row(15), "") << "still waiting for the key\n" << session.dump();
  session.type("k");
  ASSERT_TRUE(session.wait_row_starting(15, kTypicalSecondReportStart)) << session.dump();
  session.type(kEsc);
  const auto status = session.wait_exit();
  ASSERT_TRUE(status) << session.dump();
  EXPECT_TRUE(status->success()) << status->describe();
  EXPECT_TRUE(modes_as_found(session));
}

INSTANTIATE_TEST_SUITE_P(Cases, StopAtKeyWait,
                         ::testing::Values(Stop{"CtrlZ", [](PtySession& s) { s.type("\x1a"); }},
                                           Stop{"Sigtstp",
                                                [](PtySession& s) { s.signal(SIGTSTP); }}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Hangup {
  const char* name;
  bool at_key_wait;     // else while a number is asked
  bool forward_hangup;  // the session's shell passes SIGHUP on
};

void PrintTo(const Hangup& c, std::ostream* out) { *out << c.name; }

// The terminal goes away: the program ends promptly instead of waiting or
// spinning on a dead terminal.
class TerminalHangup : public ::testing::TestWithParam<Hangup> {};

TEST_P(TerminalHangup, ProgramEnds) {
  PtyOptions options;
  options.forward_hangup = GetParam().forward_hangup;
  PtySession session(options);
  if (GetParam().at_key_wait) {
    ASSERT_TRUE(answer_range(session, kTypical, 0, 6)) << session.dump();
    ASSERT_TRUE(session.wait_row(14, kTypicalFirstReport)) << session.dump();
  } else {
    ASSERT_TRUE(answer_range(session, kTypical, 0, 1)) << session.dump();
    ASSERT_TRUE(session.wait_row(entry_row(2), entry_prompt(2))) << session.dump();
  }
  session.hangup();
  const auto status = session.wait_exit();
  ASSERT_TRUE(status) << "still running after the hangup";
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalHangup,
                         ::testing::Values(Hangup{"AtKeyWaitWithSighup", true, true},
                                           Hangup{"AtKeyWaitWithoutSighup", true, false},
                                           Hangup{"AtEntryWithSighup", false, true},
                                           Hangup{"AtEntryWithoutSighup", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velundra::e2e
