// Every way out leaves the terminal's modes as the program found them.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/child_setup.h"
#include "e2e/entry_steps.h"
#include "e2e/program_texts.h"
#include "e2e/pty_harness.h"
#include "e2e/run_checks.h"
#include "support/ending_signals.h"
#include "support/param_name.h"

namespace velundra::e2e {
namespace {

using testing::PrintTo;

bool in_key_mode(const PtySession& session) {
  const TerminalModes now = session.modes_now();
  return !now.canonical() && !now.echoing();
}

// How a way out must end the program: with status 0, or by a signal.
struct Ending {
  int signal = 0;  // 0: exits with status 0

  ::testing::AssertionResult check(const ProcessStatus& status) const {
    if (signal == 0 && status.success()) return ::testing::AssertionSuccess();
    if (signal != 0 && status.signaled && status.signal == signal)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "ended with " << status.describe() << ", expected "
           << (signal == 0 ? std::string("status 0") : std::string(strsignal(signal)));
  }
};

struct WayOut {
  std::string name;
  std::function<void(PtySession&)> act;
  Ending ending;
  bool at_key_wait = true;  // else a puzzle without a solution runs to its total
  bool sigcont_while_ending = false;
  // qemu-user takes some signals of the host for its own: sent from the
  // host, they never reach an emulated program as themselves (a real-time
  // one it uses; SIGABRT, on which qemu-user 10 aborts itself).
  bool reaches_an_emulated_program = true;
};

void type_esc(PtySession& s) { s.type(kEsc); }

// Ctrl-Z at the key wait: the modes are back while it is stopped; SIGCONT
// brings key mode back and the wait goes on until ESC.
void stop_continue_esc(PtySession& s) {
  s.type("\x1a");
  ASSERT_TRUE(s.wait_stopped()) << s.dump();
  expect_modes_as_found(s, "while stopped");
  s.signal(SIGCONT);
  ASSERT_TRUE(s.wait_for([&] { return !s.stopped() && in_key_mode(s); }))
      << "key mode again after SIGCONT: " << s.modes_now();
  s.type(kEsc);
}

// SIGCONT on SIGCONT from the moment ESC is typed until the program has gone:
// one of them lands while it leaves, and must not bring key mode back.
void esc_then_sigconts(PtySession& s) {
  s.type(kEsc);
  const auto sender = s.send_signals(SIGCONT, std::chrono::microseconds(100), 50000);
  s.wait_exit();
}

// Every signal whose default action ends a program: the crash signals, the
// limits (ulimit -t, ulimit -f), timers (timeout -s ALRM) and the rest.
std::vector<WayOut> ways_out() {
  std::vector<WayOut> cases = {
      {"Total", [](PtySession&) {}, {}, false},
      {"Esc", type_esc, {}},
      {"CtrlC", [](PtySession& s) { s.type("\x03"); }, {SIGINT}},
      {"CtrlBackslash", [](PtySession& s) { s.type("\x1c"); }, {SIGQUIT}},
      {"CtrlZThenSigcontThenEsc", stop_continue_esc, {}},
      {"SigcontRightAfterEsc", esc_then_sigconts, {}, true, true},
  };
  for (const auto& [name, sig] : testing::ending_signals()) {
    cases.push_back({name, [sig = sig](PtySession& s) { s.signal(sig); }, {sig}});
    cases.back().reaches_an_emulated_program = sig != SIGRTMIN + 1 && sig != SIGABRT;
  }
  return cases;
}

// Every way out leaves the terminal's modes exactly as the program found
// them (tcgetattr before and after).
class WayOutTest : public ::testing::TestWithParam<WayOut> {};

TEST_P(WayOutTest, ModesAsFound) {
  const WayOut& way = GetParam();
  if (!way.reaches_an_emulated_program && program_is_emulated())
    GTEST_SKIP() << "the emulator keeps this signal of the host for itself";
  PtyOptions options;
  if (way.sigcont_while_ending) options.environment = {kNoLeakCheckAtExit};
  PtySession session(options);
  if (way.at_key_wait) {
    ASSERT_TRUE(reach_first_report(session));
    ASSERT_TRUE(session.wait_for([&] { return in_key_mode(session); }))
        << "the key wait reads keys without echo, one at a time";
  } else {
    ASSERT_TRUE(answer_range(session, {997, 1, 1, 1, 1, 1, 25}, 0, 6));
  }
  way.act(session);
  const auto status = session.wait_exit();
  ASSERT_TRUE(status) << session.dump();
  EXPECT_TRUE(way.ending.check(*status));
  expect_modes_as_found(session);
}

INSTANTIATE_TEST_SUITE_P(Cases, WayOutTest, ::testing::ValuesIn(ways_out()), testing::ParamName());

// Key mode turns the signal keys on whatever the terminal had: started with
// `stty -isig`, Ctrl-C at a report still ends the run, and the signal keys are
// off again afterwards.
TEST(SignalKeysOff, CtrlCAtAReportStillEndsTheRun) {
  PtyOptions options;
  options.no_signal_keys = true;
  PtySession session(options);
  ASSERT_TRUE(reach_first_report(session));
  ASSERT_TRUE(session.wait_for([&] { return in_key_mode(session); }));
  session.type("\x03");
  const auto status = session.wait_exit();
  ASSERT_TRUE(status) << "Ctrl-C taken as a key\n" << session.dump();
  EXPECT_TRUE(Ending{SIGINT}.check(*status));
  expect_modes_as_found(session, "the signal keys off again");
}

// The same signals while a number is being typed.
class WayOutAtEntry : public ::testing::TestWithParam<WayOut> {};

TEST_P(WayOutAtEntry, ModesAsFound) {
  PtySession session;
  ASSERT_TRUE(answer_range(session, kTypical, 0, 2));
  ASSERT_TRUE(session.wait_row(entry_row(3), entry_prompt(3)));
  session.type("7");  // half a line typed
  GetParam().act(session);
  const auto status = session.wait_exit();
  ASSERT_TRUE(status) << session.dump();
  EXPECT_TRUE(GetParam().ending.check(*status));
  expect_modes_as_found(session);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WayOutAtEntry,
    ::testing::Values(WayOut{"CtrlC", [](PtySession& s) { s.type("\x03"); }, {SIGINT}},
                      WayOut{"Sigterm", [](PtySession& s) { s.signal(SIGTERM); }, {SIGTERM}},
                      WayOut{"Sighup", [](PtySession& s) { s.signal(SIGHUP); }, {SIGHUP}},
                      WayOut{"Sigquit", [](PtySession& s) { s.signal(SIGQUIT); }, {SIGQUIT}},
                      WayOut{"Sigusr1", [](PtySession& s) { s.signal(SIGUSR1); }, {SIGUSR1}},
                      WayOut{"Sigalrm", [](PtySession& s) { s.signal(SIGALRM); }, {SIGALRM}}),
    testing::ParamName());

// A small stack, as `ulimit -s` leaves it: the typical puzzle given on the
// command line runs to its total in 32 KiB; in 12 KiB the search runs out of
// stack and the program ends by SIGSEGV, its crash handler on a stack of its
// own putting the terminal's modes back first. (An emulator keeps the host's
// stack; a sanitizer build reports the crash itself and exits.)
bool stack_limits_apply() { return !program_is_emulated(); }

#ifdef VELUNDRA_PROGRAM_SANITIZED
constexpr bool kCrashIsTheSanitizers = true;
#else
constexpr bool kCrashIsTheSanitizers = false;
#endif

TEST(SmallStack, TypicalPuzzleRunsToItsTotal) {
  if (!stack_limits_apply()) GTEST_SKIP() << "the stack limit is not the program's own here";
  // A sanitizer's red zones take the stack several times over.
  if (kCrashIsTheSanitizers) GTEST_SKIP() << "a sanitized program's frames are not the program's";
  PtyOptions options;
  options.stack_limit_kib = 32;
  options.arguments = {"-q", "523", "3", "7", "2", "9", "4", "75"};
  PtySession session(options);
  ASSERT_TRUE(session.wait_row_starting(report_row(0), "komb.:988,")) << session.dump();
  session.type(std::string(kTypicalReports, ' '));
  ASSERT_TRUE(session.wait_for([&] {
    return session.transcript().find("Toplam 188 tane bulundu.") != std::string::npos;
  })) << session.dump();
  const auto status = session.wait_exit();
  ASSERT_TRUE(status) << session.dump();
  EXPECT_TRUE(Ending{}.check(*status)) << session.dump();
  expect_modes_as_found(session);
}

TEST(SmallStack, OverflowLeavesTheModesAsFound) {
  if (!stack_limits_apply()) GTEST_SKIP() << "the stack limit is not the program's own here";
  PtyOptions options;
  options.stack_limit_kib = 12;
  options.arguments = {"-q", "523", "3", "7", "2", "9", "4", "75"};
  PtySession session(options);
  const auto status = session.wait_exit();
  ASSERT_TRUE(status) << session.dump();
  if (!kCrashIsTheSanitizers) {
    EXPECT_TRUE(Ending{SIGSEGV}.check(*status)) << session.dump();
  }
  expect_modes_as_found(session);
}

struct Stop {
  const char* name;
  std::function<void(PtySession&)> act;
};

// A stop at the key wait gives the terminal back as found; after SIGCONT the
// wait goes on in key mode.
class StopAtKeyWait : public ::testing::TestWithParam<Stop> {};

TEST_P(StopAtKeyWait, ModesRestoredWhileStoppedKeyModeAfterContinue) {
  PtySession session;
  ASSERT_TRUE(reach_first_report(session));
  ASSERT_TRUE(session.wait_for([&] { return in_key_mode(session); }));
  GetParam().act(session);
  ASSERT_TRUE(session.wait_stopped());
  expect_modes_as_found(session);

  session.signal(SIGCONT);
  ASSERT_TRUE(session.wait_for([&] { return !session.stopped() && in_key_mode(session); }))
      << "key mode again after SIGCONT: " << session.modes_now();
  EXPECT_EQ(session.row(report_row(1)), "") << "still waiting for the key\n" << session.dump();
  session.type("k");
  ASSERT_TRUE(session.wait_row_starting(report_row(1), kTypicalSecondReportStart))
      << session.dump();
  session.type(kEsc);
  expect_clean_exit(session);
  expect_modes_as_found(session);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopAtKeyWait,
    ::testing::Values(Stop{"CtrlZ", [](PtySession& s) { s.type("\x1a"); }},
                      Stop{"Sigtstp", [](PtySession& s) { s.signal(SIGTSTP); }},
                      Stop{"Sigttou", [](PtySession& s) { s.signal(SIGTTOU); }},
                      Stop{"Sigttin", [](PtySession& s) { s.signal(SIGTTIN); }}),
    testing::ParamName());

struct Hangup {
  const char* name;
  bool at_key_wait;     // else while a number is asked
  bool forward_hangup;  // the session's shell passes SIGHUP on
};

// The terminal goes away: the program ends promptly instead of waiting or
// spinning on a dead terminal.
class TerminalHangup : public ::testing::TestWithParam<Hangup> {};

TEST_P(TerminalHangup, ProgramEnds) {
  PtyOptions options;
  options.forward_hangup = GetParam().forward_hangup;
  PtySession session(options);
  if (GetParam().at_key_wait) {
    ASSERT_TRUE(reach_first_report(session));
  } else {
    ASSERT_TRUE(answer_range(session, kTypical, 0, 1));
    ASSERT_TRUE(session.wait_row(entry_row(2), entry_prompt(2)));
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
                         testing::ParamName());

struct BackgroundStart {
  const char* name;
  std::optional<std::string> stdin_bytes;  // else the numbers are typed
};

// Started with "&" while the shell's line editor has the terminal raw, then
// brought to the foreground with the shell's own modes back: those are the
// modes the run leaves, not the line editor's.
class BackgroundStartTest : public ::testing::TestWithParam<BackgroundStart> {};

TEST_P(BackgroundStartTest, ModesAfterTheRunAreTheRestoredOnes) {
  PtyOptions options;
  options.start_in_background = true;
  options.stdin_bytes = GetParam().stdin_bytes;
  PtySession session(options);
  ASSERT_TRUE(session.wait_for([&] { return session.stops() > 0 && !session.stopped(); }))
      << "the program stops in the background until fg\n"
      << session.dump();
  if (!options.stdin_bytes) {
    ASSERT_TRUE(answer_range(session, kTypical, 0, 6));
  }
  const auto first = session.wait_row_starting(4, "komb.:");
  ASSERT_TRUE(first) << session.dump();
  EXPECT_EQ(session.row(*first), kTypicalFirstReport);
  ASSERT_TRUE(session.wait_for([&] { return in_key_mode(session); }));
  session.type(kEsc);
  expect_clean_exit(session);
  expect_modes_as_found(session);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackgroundStartTest,
                         ::testing::Values(BackgroundStart{"Typed", std::nullopt},
                                           BackgroundStart{"NumbersFromAPipe",
                                                           "523 3 7 2 9 4 75\n"}),
                         testing::ParamName());

}  // namespace
}  // namespace velundra::e2e
