#include "console/posix/terminal_modes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/posix/keyboard.h"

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

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Every signal whose default action ends a program, the crash signals among
// them; stop and continue are not here.
std::vector<int> ending_signals() {
  std::vector<int> v = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                        SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                        SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};
#ifdef __linux__
  v.insert(v.end(), {SIGSTKFLT, SIGIO, SIGPWR});
#endif
  v.insert(v.end(), {SIGRTMIN, SIGRTMIN + 1, SIGRTMAX});
  return v;
}

TEST_F(PtyTest, KeyModeIsNonCanonicalWithoutEchoOrFlowControlWithSignals) {
  const int status = in_child([] {
    if (open_controlling_terminal() < 0) _exit(91);
    enter_key_mode();
    termios t{};
    tcgetattr(open_controlling_terminal(), &t);
    if (t.c_lflag & (ICANON | ECHO)) _exit(92);
    if (!(t.c_lflag & ISIG)) _exit(93);
    if (t.c_cc[VMIN] != 1 || t.c_cc[VTIME] != 0) _exit(94);
    // Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-O reach the program as keys.
    if (t.c_iflag & IXON) _exit(95);
    if (t.c_lflag & IEXTEN) _exit(96);
    restore_terminal();
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(same_modes(now(), found_));
}

// From a terminal left raw (`stty raw`), key mode still has the output
// processing the screen relies on: a line break goes to column 1.
TEST_F(PtyTest, KeyModeSetsTheOutputProcessingItReliesOn) {
  termios raw = found_;
  raw.c_oflag &= static_cast<tcflag_t>(~(OPOST | ONLCR));
  raw.c_oflag |= OCRNL;
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &raw), 0);
  ASSERT_EQ(tcgetattr(slave_, &found_), 0);
  const int status = in_child([] {
    if (open_controlling_terminal() < 0) _exit(91);
    enter_key_mode();
    termios t{};
    tcgetattr(open_controlling_terminal(), &t);
    if ((t.c_oflag & OPOST) == 0 || (t.c_oflag & ONLCR) == 0) _exit(92);
    if ((t.c_oflag & OCRNL) != 0) _exit(93);
    restore_terminal();
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(same_modes(now(), found_));
}

// Every signal that ends the program leaves the modes as they were found and
// still ends it by that signal (a crash signal with its core dump, were core
// files allowed).
TEST_F(PtyTest, EndingSignalsRestoreTheModes) {
  termios set = found_;
  set.c_iflag |= IXON;
  set.c_lflag |= IEXTEN;
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &set), 0);
  ASSERT_EQ(tcgetattr(slave_, &found_), 0);
  for (const int sig : ending_signals()) {
    SCOPED_TRACE(strsignal(sig));
    const int status = in_child([sig] {
      const rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      if (open_controlling_terminal() < 0) _exit(91);
      enter_key_mode();
      if (raise(sig) != 0) _exit(96);
      _exit(95);  // not ended by the signal
    });
    // qemu-user moves the real-time signals two up on the host, so it has
    // none left to carry the last ones: there they cannot be sent at all,
    // and there is nothing to restore after.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 96) {
      EXPECT_EQ(sig, SIGRTMAX) << "only the emulator's lost signal cannot be raised";
      continue;
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_TRUE(same_modes(now(), found_));
  }
}

// A crash is still a crash: after the modes are put back it ends the program
// by its signal.
TEST_F(PtyTest, AbortRestoresThenEndsByItsSignal) {
  const int status = in_child([] {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (open_controlling_terminal() < 0) _exit(91);
    enter_key_mode();
    std::abort();
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_TRUE(same_modes(now(), found_));
}

// While one handler puts the modes back, no other that touches the terminal
// may run: each blocks all the others.
TEST_F(PtyTest, HandlersBlockEachOther) {
  const int status = in_child([] {
    if (open_controlling_terminal() < 0) _exit(91);
    enter_key_mode();
    std::vector<int> handled = ending_signals();
    for (const int sig : {SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH}) handled.push_back(sig);
    for (const int sig : handled) {
      struct sigaction sa {};
      sigaction(sig, nullptr, &sa);
      if (sa.sa_handler == SIG_DFL || sa.sa_handler == SIG_IGN) _exit(92);
      for (const int other : handled)
        if (other != sig && sigismember(&sa.sa_mask, other) != 1) _exit(93);
    }
    restore_terminal();
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A SIGCONT or SIGTSTP that lands after the final restore, before the program
// has gone, changes nothing: the terminal stays as found.
TEST_F(PtyTest, FinalRestoreCannotBeUndone) {
  for (const int sig : {SIGCONT, SIGTSTP}) {
    SCOPED_TRACE(strsignal(sig));
    const int status = in_child([sig] {
      if (open_controlling_terminal() < 0) _exit(91);
      enter_key_mode();
      restore_terminal();
      raise(sig);
      enter_key_mode();
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(same_modes(now(), found_));
  }
}

// The terminal's descriptor never takes the place of a closed standard
// stream, nor does the resume pipe.
TEST_F(PtyTest, TerminalDescriptorsAreAboveTheStandardStreams) {
  const int status = in_child([] {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) close(fd);
    const int tty = open_controlling_terminal();
    if (tty < 3) _exit(91);
    if ((fcntl(tty, F_GETFD) & FD_CLOEXEC) == 0) _exit(92);
    enter_key_mode();
    if (event_fd() < 3) _exit(93);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
      if (fcntl(fd, F_GETFD) != -1) _exit(94);
    restore_terminal();
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Started in the background while a shell's line editor has the terminal
// raw, the program waits for the foreground before it reads the modes to
// restore: it stops (SIGTTOU) until "fg", and then finds the shell's own.
TEST_F(PtyTest, BackgroundStartWaitsForTheForegroundBeforeReadingTheModes) {
  const int status = in_child([] {
    const int tty = open("/dev/tty", O_RDWR);
    termios cooked{};
    tcgetattr(tty, &cooked);
    termios raw = cooked;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_iflag &= static_cast<tcflag_t>(~ICRNL);
    tcsetattr(tty, TCSANOW, &raw);
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      if (open_controlling_terminal() < 0) _exit(81);
      enter_key_mode();
      restore_terminal();
      _exit(0);
    }
    setpgid(job, job);
    int job_status = 0;
    waitpid(job, &job_status, WUNTRACED);
    if (!WIFSTOPPED(job_status)) _exit(92);
    tcsetattr(tty, TCSANOW, &cooked);  // the line editor gives the terminal back
    tcsetpgrp(tty, job);
    kill(-job, SIGCONT);
    waitpid(job, &job_status, 0);
    if (!WIFEXITED(job_status) || WEXITSTATUS(job_status) != 0) _exit(93);
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(same_modes(now(), found_));
}

// A signal the program was started with ignored stays ignored.
TEST_F(PtyTest, IgnoredSignalsStayIgnored) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGALRM, SIGXFSZ, SIGPIPE, SIGTSTP}) {
    SCOPED_TRACE(strsignal(sig));
    const int status = in_child([sig] {
      signal(sig, SIG_IGN);
      if (open_controlling_terminal() < 0) _exit(91);
      enter_key_mode();
      raise(sig);
      struct sigaction sa {};
      sigaction(sig, nullptr, &sa);
      if (sa.sa_handler != SIG_IGN) _exit(92);
      restore_terminal();
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

// After SIGCONT the main flow hears of it once, through a flag and a pipe
// that its waits can watch.
TEST_F(PtyTest, SigcontIsTakenOnceThroughThePipe) {
  const int status = in_child([] {
    if (open_controlling_terminal() < 0) _exit(91);
    enter_key_mode();
    const int fd = event_fd();
    if (fd < 3) _exit(92);
    if ((fcntl(fd, F_GETFL) & O_NONBLOCK) == 0 || (fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0) _exit(93);
    if (take_events().resumed) _exit(94);
    raise(SIGCONT);
    if (!take_events().resumed) _exit(96);
    if (take_events().resumed) _exit(97);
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
    keys.on_events([](void*, TerminalEvents events) { hooks += events.resumed ? 1 : 0; }, nullptr);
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
    const EditKeys c = edit_chars();
    restore_terminal();
    _exit(c.erase == 0x08 && c.kill == 0x18 && c.werase == -1 && c.eof == 0x1A ? 0 : 92);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(EditKeys, WithoutATerminal) {
  const EditKeys c = edit_chars();
  EXPECT_EQ(c.erase, 0x7F);
  EXPECT_EQ(c.kill, 0x15);
  EXPECT_EQ(c.werase, 0x17);
  EXPECT_EQ(c.eof, 0x04);
}

}  // namespace
}  // namespace velundra
