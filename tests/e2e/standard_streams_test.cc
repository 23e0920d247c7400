// Standard streams as odd parents leave them: closed, or non-blocking. A
// closed stream stays closed and behaves as such; one that would block is
// waited for.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "e2e/entry_steps.h"
#include "e2e/pipe_runner.h"
#include "e2e/program_texts.h"
#include "e2e/pty_harness.h"
#include "e2e/run_checks.h"
#include "support/param_name.h"

namespace velundra::e2e {
namespace {

using testing::PrintTo;

struct Descriptors {
  const char* name;
  PtyOptions options;
  std::function<void(PtySession&)> run;  // checks what the run shows and how it ends
};

// No standard input: the input has ended, so every number is drawn, and the
// keys still come from the terminal.
void input_closed(PtySession& s) {
  ASSERT_TRUE(s.wait_row(kClosingRow2, kClosingLine2)) << "nothing typed, all drawn\n" << s.dump();
  EXPECT_TRUE(s.row(5).starts_with(kDrawnTarget)) << s.dump();
  const RunEnd end = end_run(s);
  expect_clean_exit(end.status, s);
}

// No standard output: the first write fails with the one message on standard
// error (the terminal here) and a non-zero status.
void output_closed(PtySession& s) {
  s.type("523 3 7 2 9 4 75\n");
  const auto status = s.wait_exit();
  ASSERT_TRUE(status) << "still running without a standard output\n" << s.dump();
  EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
  const std::string message =
      std::string("velundra: cannot write standard output: ") + std::strerror(EBADF);
  EXPECT_TRUE(s.wait_row_starting(1, message)) << s.dump();
}

// A non-blocking terminal: the entry waits for what is typed; the reports
// arrive whole.
void terminal_nonblocking(PtySession& s) {
  ASSERT_TRUE(answer_range(s, kTypical, 0, 6)) << s.dump();
  ASSERT_TRUE(s.wait_row(kFirstReportRow, kTypicalFirstReport)) << s.dump();
  s.type(kEsc);
  ASSERT_TRUE(s.wait_row(report_row(1), esc_total_line(1))) << s.dump();
  expect_clean_exit(s);
}

Descriptors with(const char* name, void (*set)(PtyOptions&), void (*run)(PtySession&)) {
  Descriptors d{name, {}, run};
  set(d.options);
  return d;
}

class StandardStreams : public ::testing::TestWithParam<Descriptors> {};

TEST_P(StandardStreams, BehaveAsTheyAre) {
  PtySession session(GetParam().options);
  GetParam().run(session);
  expect_modes_as_found(session);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandardStreams,
    ::testing::Values(
        with(
            "InputClosed", [](PtyOptions& o) { o.close_stdin = true; }, input_closed),
        with(
            "OutputClosed", [](PtyOptions& o) { o.close_stdout = true; }, output_closed),
        with(
            "TerminalNonBlocking", [](PtyOptions& o) { o.nonblocking_terminal = true; },
            terminal_nonblocking)),
    testing::ParamName());

// A non-blocking pipe as standard output that fills up again and again:
// every byte of the 110,010 reports arrives, as through a blocking one.
TEST(StandardStreamsWithoutTerminal, NonBlockingOutputPipeLosesNothing) {
  PipeRun run;
  run.input = "100 1 1 1 1 1 100\n";
  run.stdin_kind = Stream::kFile;
  const PipeResult plain = run_without_terminal(run);
  ASSERT_TRUE(plain.status && plain.status->success());
  run.nonblocking_stdout = true;
  const PipeResult result = run_without_terminal(run);
  ASSERT_TRUE(result.status) << "still running";
  EXPECT_TRUE(result.status->success()) << result.status->describe() << "\n" << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out.size(), plain.out.size());
  EXPECT_TRUE(result.out == plain.out);
  EXPECT_TRUE(result.out.ends_with("Toplam 110010 tane bulundu.\n"))
      << result.out.substr(result.out.size() > 80 ? result.out.size() - 80 : 0);
}

}  // namespace
}  // namespace velundra::e2e
