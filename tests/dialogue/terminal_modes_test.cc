#include "dialogue/terminal_modes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "dialogue/keyboard.h"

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

// After SIGCONT the main flow hears of it once, through a flag and a pipe
// that its waits can watch.
TEST_F(PtyTest, SigcontIsTakenOnceThroughThePipe) {
  const int status = in_child([] {
    if (open_controlling_terminal() < 0) _exit(91);
    enter_key_mode();
    const int fd = resume_fd();
    if (fd < 3) _exit(92);
    if ((fcntl(fd, F_GETFL) & O_NONBLOCK) == 0 || (fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0) _exit(93);
    if (take_resumed()) _exit(94);
    raise(SIGCONT);
    if (!take_resumed()) _exit(96);
    if (take_resumed()) _exit(97);
    char byte = 0;
    if (read(fd, &byte, 1) != -1 || errno != EAGAIN) _exit(98);  // drained
    restore_terminal();
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A key wait that notices a SIGCONT calls the resume hook from the main flow,
// then goes on waiting for the key.
TEST_F(PtyTest, KeyWaitCallsTheResumeHookThenGoesOn) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int fd = open(slave_name_.c_str(), O_RDWR);
    if (fd < 0 || ioctl(fd, TIOCSCTTY, 0) != 0) _exit(90);
    if (open_controlling_terminal() < 0) _exit(91);
    enter_key_mode();
    Keyboard keys(open_controlling_terminal(), true);
    static int hooks = 0;
    keys.on_resume([](void*) { ++hooks; }, nullptr);
    (void)!write(ready[1], "r", 1);
    const int key = keys.getch();
    restore_terminal();
    _exit(key == 'x' && hooks == 1 ? 0 : 92);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  kill(pid, SIGCONT);
  ASSERT_EQ(write(master_, "x", 1), 1);
  int status = 0;
  waitpid(pid, &status, 0);
  close(ready[0]);
  close(ready[1]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The editing characters come from the terminal as it was found; one it has
// switched off is -1.
TEST_F(PtyTest, EditCharsAsFound) {
  termios t = found_;
  t.c_cc[VERASE] = 0x08;
  t.c_cc[VKILL] = 0x18;
  t.c_cc[VWERASE] = _POSIX_VDISABLE;
  t.c_cc[VEOF] = 0x1A;
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &t), 0);
  const int status = in_child([] {
    if (open_controlling_terminal() < 0) _exit(91);
    enter_key_mode();
    const EditChars c = edit_chars();
    restore_terminal();
    _exit(c.erase == 0x08 && c.kill == 0x18 && c.werase == -1 && c.eof == 0x1A ? 0 : 92);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(EditChars, WithoutATerminal) {
  const EditChars c = edit_chars();
  EXPECT_EQ(c.erase, 0x7F);
  EXPECT_EQ(c.kill, 0x15);
  EXPECT_EQ(c.werase, 0x17);
  EXPECT_EQ(c.eof, 0x04);
}

}  // namespace
}  // namespace velundra
