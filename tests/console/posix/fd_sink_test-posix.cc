// The output buffer over a file descriptor: when it writes, long texts, and
// the failure paths of standard output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "console/output_buffer.h"
#include "console/posix/fd_pair-posix.h"
#include "console/posix/fd_sink-posix.h"

namespace velundra {
namespace {

using testing::Pipe;

[[noreturn]] void must_not_fail(int) { std::abort(); }

TEST(OutputBuffer, WritesOnlyWhenFullOrFlushed) {
  Pipe p;
  fcntl(p.read_end(), F_SETFL, O_NONBLOCK);
  FdSink sink(p.write_end(), must_not_fail);
  OutputBuffer out(sink);
  const std::string line(100, 'r');
  std::size_t written = 0;
  char buf[OutputBuffer::kCapacity * 2];
  for (std::size_t k = 0; k < OutputBuffer::kCapacity / line.size(); ++k) {
    out.append(line);
    written += line.size();
  }
  EXPECT_EQ(read(p.read_end(), buf, sizeof buf), -1) << "a write before the buffer was full";
  out.append(line);  // overflows: the full buffer goes out, the rest stays
  EXPECT_EQ(read(p.read_end(), buf, sizeof buf), static_cast<ssize_t>(OutputBuffer::kCapacity));
  out.flush();
  EXPECT_EQ(read(p.read_end(), buf, sizeof buf),
            static_cast<ssize_t>(written + line.size() - OutputBuffer::kCapacity));
  EXPECT_TRUE(out.empty());
}

TEST(OutputBuffer, LongTextIsCutIntoBufferfuls) {
  // A file rather than a pipe: it takes all of it without a reader.
  char name[] = "/tmp/velundra_output_XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  unlink(name);
  const std::string text(OutputBuffer::kCapacity * 2 + 17, 'x');
  {
    FdSink sink(fd, must_not_fail);
    OutputBuffer out(sink);
    out.append(text);
    out.flush();
  }
  std::string got(text.size() + 1, '\0');
  ASSERT_EQ(pread(fd, got.data(), got.size(), 0), static_cast<ssize_t>(text.size()));
  got.resize(text.size());
  EXPECT_EQ(got, text);
  close(fd);
}

// A full disk is an error that must not pass for success.
TEST(OutputBufferDeathTest, WriteErrorIsReportedAndFails) {
  const int full = open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  EXPECT_EXIT(
      {
        FdSink sink(full, fail_standard_output);
        OutputBuffer out(sink);
        out.append("Toplam 0 tane bulundu.\n");
        out.flush();
      },
      ::testing::ExitedWithCode(1), "cannot write standard output");
  close(full);
}

TEST(OutputBufferDeathTest, ClosedPipeEndsQuietly) {
  EXPECT_EXIT(
      {
        Pipe p;
        p.close_read();
        sigset_t pipe_only;  // blocked, so that the write sees EPIPE
        sigemptyset(&pipe_only);
        sigaddset(&pipe_only, SIGPIPE);
        sigprocmask(SIG_BLOCK, &pipe_only, nullptr);
        FdSink sink(p.write_end(), fail_standard_output);
        OutputBuffer out(sink);
        out.append("komb.:1\n");
        out.flush();
      },
      ::testing::KilledBySignal(SIGPIPE), "^$");
}

// SIGPIPE ignored by whoever started us (trap '' PIPE) stays ignored: the
// closed pipe is a failed write, reported, status 1.
TEST(OutputBufferDeathTest, ClosedPipeWithSigpipeIgnoredIsAFailedWrite) {
  EXPECT_EXIT(
      {
        Pipe p;
        p.close_read();
        std::signal(SIGPIPE, SIG_IGN);
        FdSink sink(p.write_end(), fail_standard_output);
        OutputBuffer out(sink);
        out.append("komb.:1\n");
        out.flush();
      },
      ::testing::ExitedWithCode(1), "cannot write standard output: Broken pipe");
}

}  // namespace
}  // namespace velundra
