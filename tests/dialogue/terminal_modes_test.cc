#include "dialogue/terminal_modes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace velundra {
namespace {

// A pseudo-terminal of our own, so the tests need no terminal of the runner.
class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      GTEST_SKIP() << "no pseudo-terminals here";
    }
    slave_name_ = ptsname(master_);
    slave_ = open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    ASSERT_EQ(tcgetattr(slave_, &found_), 0);
  }
  void TearDown() override {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }

  // Runs body in a child whose controlling terminal is the pty; returns its
  // wait status.
  template <typename Body>
  int in_child(Body body) {
    const pid_t pid = fork();
    if (pid == 0) {
      setsid();
      const int fd = open(slave_name_.c_str(), O_RDWR);
      if (fd < 0 || ioctl(fd, TIOCSCTTY, 0) != 0) _exit(90);
      body();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  termios now() {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }

  int master_ = -1;
  int slave_ = -1;
  std::string slave_name_;
  termios found_{};
};

constexpr tcflag_t kWatched = ICANON | ECHO | ISIG;

TEST_F(PtyTest, KeyModeIsNonCanonicalWithoutEchoWithSignals) {
  const int status = in_child([] {
    if (open_controlling_terminal() < 0) _exit(91);
    enter_key_mode();
    termios t{};
    tcgetattr(open_controlling_terminal(), &t);
    if (t.c_lflag & (ICANON | ECHO)) _exit(92);
    if (!(t.c_lflag & ISIG)) _exit(93);
    if (t.c_cc[VMIN] != 1 || t.c_cc[VTIME] != 0) _exit(94);
    restore_terminal();
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(now().c_lflag & kWatched, found_.c_lflag & kWatched);
}

// Every signal that ends the program leaves the modes as they were found and
// still ends it by that signal.
TEST_F(PtyTest, EndingSignalsRestoreTheModes) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    SCOPED_TRACE(sig);
    const int status = in_child([sig] {
      // A core dump of the SIGQUIT child is of no use here.
      signal(SIGQUIT, SIG_DFL);
      if (open_controlling_terminal() < 0) _exit(91);
      enter_key_mode();
      raise(sig);
      _exit(95);  // not ended by the signal
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(now().c_lflag & kWatched, found_.c_lflag & kWatched);
    EXPECT_EQ(now().c_cc[VMIN], found_.c_cc[VMIN]);
  }
}

// A signal the program was started with ignored stays ignored.
TEST_F(PtyTest, IgnoredSignalStaysIgnored) {
  const int status = in_child([] {
    signal(SIGINT, SIG_IGN);
    if (open_controlling_terminal() < 0) _exit(91);
    enter_key_mode();
    raise(SIGINT);
    restore_terminal();
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace velundra
