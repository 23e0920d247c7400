#include "console/screen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "console/output_buffer.h"
#include "console/posix/fd_pair.h"

namespace velundra {
namespace {

using testing::Pipe;

[[noreturn]] void must_not_fail(int) { std::abort(); }

// What a screen writes for a series of operations, terminal or not.
template <typename Ops>
std::string output(bool terminal, Ops ops) {
  Pipe p;
  {
    OutputBuffer out(p.write_end(), must_not_fail);
    Screen screen(out, terminal);
    ops(screen);
    out.flush();
  }
  p.close_write();
  return p.drain();
}

void entry_like(Screen& s) {
  s.clrscr();
  s.write("banner\n");
  s.gotoxy(1, 4);
  s.delline();
  s.write("prompt:");
  s.after_input(true);
  s.write("drawn");
  s.gotoxy(1, 6);
  s.delline();
  s.write("next:");
  s.gotoxy(1, 7);
  s.write("line\n");
  s.gotoxy(1, 8);
  s.gotoxy(5, 9);
  s.write("end\n");
}

TEST(Screen, TerminalGetsEcma48Sequences) {
  EXPECT_EQ(output(true, entry_like),
            "\x1b[2J\x1b[H"
            "banner\n"
            "\x1b[4;1H\x1b[M"
            "prompt:"
            "drawn"
            "\x1b[6;1H\x1b[M"
            "next:"
            "\x1b[7;1H"
            "line\n"
            "\x1b[8;1H"
            "\x1b[9;5H"
            "end\n");
}

TEST(Screen, TranscriptHasNoControlSequencesAndALineEach) {
  EXPECT_EQ(output(false, entry_like),
            "banner\n"
            "prompt:\n"
            "drawn\n"
            "next:\n"
            "line\n"
            "end\n");
}

// Without an echoed Enter (input ended, or came from a file) the cursor is
// still after the prompt: a line break puts what follows below it.
TEST(Screen, LineBreakAfterInputThatWasNotEchoed) {
  const auto ops = [](bool echoed) {
    return [echoed](Screen& s) {
      s.gotoxy(1, 4);
      s.write("prompt:");
      s.after_input(echoed);
      s.write("drawn");
      s.after_input(echoed);
    };
  };
  EXPECT_EQ(output(true, ops(true)), "\x1b[4;1Hprompt:drawn");
  EXPECT_EQ(output(true, ops(false)), "\x1b[4;1Hprompt:\ndrawn\n");
  EXPECT_EQ(output(false, ops(true)), "prompt:\ndrawn\n");
}

TEST(Screen, PositionsOffTheScreenAreIgnored) {
  for (const bool terminal : {true, false}) {
    EXPECT_EQ(output(terminal,
                     [](Screen& s) {
                       s.write("x");
                       s.gotoxy(0, 1);
                       s.gotoxy(1, 0);
                       s.gotoxy(81, 1);
                       s.gotoxy(1, 26);
                       s.gotoxy(-1, -1);
                     }),
              "x");
    EXPECT_EQ(output(terminal, [](Screen& s) { s.gotoxy(80, 25); }), terminal ? "\x1b[25;80H" : "");
  }
}

TEST(OutputBuffer, WritesOnlyWhenFullOrFlushed) {
  Pipe p;
  fcntl(p.read_end(), F_SETFL, O_NONBLOCK);
  OutputBuffer out(p.write_end(), must_not_fail);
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
    OutputBuffer out(fd, must_not_fail);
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
        OutputBuffer out(full, fail_standard_output);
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
        OutputBuffer out(p.write_end(), fail_standard_output);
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
        OutputBuffer out(p.write_end(), fail_standard_output);
        out.append("komb.:1\n");
        out.flush();
      },
      ::testing::ExitedWithCode(1), "cannot write standard output: Broken pipe");
}

}  // namespace
}  // namespace velundra
