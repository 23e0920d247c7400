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

#include "console/posix/terminal_keyboard-posix.h"
#include "console/posix/terminal_modes-posix.h"
#include "support/child_check.h"
#include "support/ending_signals.h"

namespace velundra {
namespace {

using testing::child_check;
using testing::child_fails;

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
  // wait status. What a check of the child found is in reported_.
  template <typename Body>
  int in_child(Body body) {
    testing::ChildReport report;
    const pid_t pid = fork();
    if (pid == 0) {
      report.in_child();
      setsid();
      const int fd = open(slave_name_.c_str(), O_RDWR);
      child_check(fd >= 0 && ioctl(fd, TIOCSCTTY, 0) == 0, "the pty as controlling terminal");
      body();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    reported_ = report.read();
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
  std::string reported_;  // by the last child's checks
};

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::vector<int> ending_signals() {
  std::vector<int> v;
  for (const testing::EndingSignal& s : testing::ending_signals()) v.push_back(s.number);
  return v;
}

TEST_F(PtyTest, KeyModeIsNonCanonicalWithoutEchoOrFlowControlWithSignals) {
  const int status = in_child([] {
    child_check(open_controlling_terminal() >= 0, "a controlling terminal");
    enter_key_mode();
    termios t{};
    tcgetattr(open_controlling_terminal(), &t);
    child_check((t.c_lflag & (ICANON | ECHO)) == 0, "line mode and echo off");
    child_check((t.c_lflag & ISIG) != 0, "the signal keys on");
    child_check(t.c_cc[VMIN] == 1 && t.c_cc[VTIME] == 0, "reads of one byte, no timer");
    // Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-O reach the program as keys.
    child_check((t.c_iflag & IXON) == 0, "flow control off");
    child_check((t.c_lflag & IEXTEN) == 0, "Ctrl-V and Ctrl-O as keys (IEXTEN off)");
    restore_terminal();
  });
  ASSERT_TRUE(WIFEXITED(status)) << reported_;
  EXPECT_EQ(WEXITSTATUS(status), 0) << reported_;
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
    child_check(open_controlling_terminal() >= 0, "a controlling terminal");
    enter_key_mode();
    termios t{};
    tcgetattr(open_controlling_terminal(), &t);
    child_check((t.c_oflag & OPOST) != 0 && (t.c_oflag & ONLCR) != 0,
                "output processing, LF as CR LF");
    child_check((t.c_oflag & OCRNL) == 0, "CR left as it is");
    restore_terminal();
  });
  ASSERT_TRUE(WIFEXITED(status)) << reported_;
  EXPECT_EQ(WEXITSTATUS(status), 0) << reported_;
  EXPECT_TRUE(same_modes(now(), found_));
}

// Every signal that ends the program leaves the modes as they were found and
// still ends it by that signal (a crash signal with its core dump, were core
// files allowed).
// What the child reports when the signal cannot even be raised.
constexpr char kRaised[] = "the signal raised";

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
      child_check(open_controlling_terminal() >= 0, "a controlling terminal");
      enter_key_mode();
      child_check(raise(sig) == 0, kRaised);
      child_fails("ended by the signal");
    });
    // qemu-user moves the real-time signals two up on the host, so it has
    // none left to carry the last ones: there they cannot be sent at all,
    // and there is nothing to restore after.
    if (reported_.ends_with(kRaised)) {
      EXPECT_EQ(sig, SIGRTMAX) << "only the emulator's lost signal cannot be raised";
      continue;
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << status << " " << reported_;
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
    child_check(open_controlling_terminal() >= 0, "a controlling terminal");
    enter_key_mode();
    std::abort();
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status << " " << reported_;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_TRUE(same_modes(now(), found_));
}

// While one handler puts the modes back, no other that touches the terminal
// may run: each blocks all the others.
TEST_F(PtyTest, HandlersBlockEachOther) {
  const int status = in_child([] {
    child_check(open_controlling_terminal() >= 0, "a controlling terminal");
    enter_key_mode();
    std::vector<int> handled = ending_signals();
    for (const int sig : {SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH}) handled.push_back(sig);
    for (const int sig : handled) {
      struct sigaction sa {};
      sigaction(sig, nullptr, &sa);
      child_check(sa.sa_handler != SIG_DFL && sa.sa_handler != SIG_IGN,
                  "a handler for every signal");
      for (const int other : handled)
        child_check(other == sig || sigismember(&sa.sa_mask, other) == 1,
                    "each handler blocking the others");
    }
    restore_terminal();
  });
  ASSERT_TRUE(WIFEXITED(status)) << reported_;
  EXPECT_EQ(WEXITSTATUS(status), 0) << reported_;
}

// A SIGCONT or SIGTSTP that lands after the final restore, before the program
// has gone, changes nothing: the terminal stays as found.
TEST_F(PtyTest, FinalRestoreCannotBeUndone) {
  for (const int sig : {SIGCONT, SIGTSTP}) {
    SCOPED_TRACE(strsignal(sig));
    const int status = in_child([sig] {
      child_check(open_controlling_terminal() >= 0, "a controlling terminal");
      enter_key_mode();
      restore_terminal();
      raise(sig);
      enter_key_mode();
    });
    ASSERT_TRUE(WIFEXITED(status)) << status << " " << reported_;
    EXPECT_EQ(WEXITSTATUS(status), 0) << reported_;
    EXPECT_TRUE(same_modes(now(), found_));
  }
}

// The terminal's descriptor never takes the place of a closed standard
// stream, nor does the resume pipe.
TEST_F(PtyTest, TerminalDescriptorsAreAboveTheStandardStreams) {
  const int status = in_child([] {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) close(fd);
    const int tty = open_controlling_terminal();
    child_check(tty >= 3, "the terminal above the standard streams");
    child_check((fcntl(tty, F_GETFD) & FD_CLOEXEC) != 0, "the terminal close-on-exec");
    enter_key_mode();
    child_check(event_fd() >= 3, "the event pipe above the standard streams");
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
      child_check(fcntl(fd, F_GETFD) == -1, "the standard streams left closed");
    restore_terminal();
  });
  ASSERT_TRUE(WIFEXITED(status)) << reported_;
  EXPECT_EQ(WEXITSTATUS(status), 0) << reported_;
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
      child_check(open_controlling_terminal() >= 0, "a controlling terminal for the job");
      enter_key_mode();
      restore_terminal();
      _exit(0);
    }
    setpgid(job, job);
    int job_status = 0;
    waitpid(job, &job_status, WUNTRACED);
    child_check(WIFSTOPPED(job_status), "the background job stopped");
    tcsetattr(tty, TCSANOW, &cooked);  // the line editor gives the terminal back
    tcsetpgrp(tty, job);
    kill(-job, SIGCONT);
    waitpid(job, &job_status, 0);
    child_check(WIFEXITED(job_status) && WEXITSTATUS(job_status) == 0,
                "the job ended cleanly after fg");
  });
  ASSERT_TRUE(WIFEXITED(status)) << status << " " << reported_;
  EXPECT_EQ(WEXITSTATUS(status), 0) << reported_;
  EXPECT_TRUE(same_modes(now(), found_));
}

// A signal the program was started with ignored stays ignored.
TEST_F(PtyTest, IgnoredSignalsStayIgnored) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGALRM, SIGXFSZ, SIGPIPE, SIGTSTP}) {
    SCOPED_TRACE(strsignal(sig));
    const int status = in_child([sig] {
      signal(sig, SIG_IGN);
      child_check(open_controlling_terminal() >= 0, "a controlling terminal");
      enter_key_mode();
      raise(sig);
      struct sigaction sa {};
      sigaction(sig, nullptr, &sa);
      child_check(sa.sa_handler == SIG_IGN, "the signal still ignored");
      restore_terminal();
    });
    ASSERT_TRUE(WIFEXITED(status)) << status << " " << reported_;
    EXPECT_EQ(WEXITSTATUS(status), 0) << reported_;
  }
}

// After SIGCONT the main flow hears of it once, through a flag and a pipe
// that its waits can watch.
TEST_F(PtyTest, SigcontIsTakenOnceThroughThePipe) {
  const int status = in_child([] {
    child_check(open_controlling_terminal() >= 0, "a controlling terminal");
    enter_key_mode();
    const int fd = event_fd();
    child_check(fd >= 3, "the event pipe above the standard streams");
    child_check((fcntl(fd, F_GETFL) & O_NONBLOCK) != 0 && (fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0,
                "the event pipe non-blocking and close-on-exec");
    child_check(!take_events().resumed, "no SIGCONT before one came");
    raise(SIGCONT);
    child_check(take_events().resumed, "the SIGCONT taken");
    child_check(!take_events().resumed, "the SIGCONT taken once only");
    char byte = 0;
    child_check(read(fd, &byte, 1) == -1 && errno == EAGAIN, "the pipe drained");
    restore_terminal();
  });
  ASSERT_TRUE(WIFEXITED(status)) << reported_;
  EXPECT_EQ(WEXITSTATUS(status), 0) << reported_;
}

// A key wait that notices a SIGCONT hands a redraw to the console from the
// main flow, then goes on waiting for the key.
TEST_F(PtyTest, KeyWaitHandsARedrawOnThenGoesOn) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  testing::ChildReport report;
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int fd = open(slave_name_.c_str(), O_RDWR);
    report.in_child();
    child_check(fd >= 0 && ioctl(fd, TIOCSCTTY, 0) == 0, "the pty as controlling terminal");
    child_check(open_controlling_terminal() >= 0, "a controlling terminal");
    enter_key_mode();
    TerminalKeyboard board(open_controlling_terminal(), true);
    static int redraws = 0;
    KeyReader keys(board, {[](void*) { ++redraws; }, nullptr});
    (void)!write(ready[1], "r", 1);
    const int key = keys.getch();
    restore_terminal();
    child_check(key == 'x', "the key after the SIGCONT");
    child_check(redraws == 1, "one redraw");
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  kill(pid, SIGCONT);
  ASSERT_EQ(write(master_, "x", 1), 1);
  int status = 0;
  waitpid(pid, &status, 0);
  close(ready[0]);
  close(ready[1]);
  const std::string reported = report.read();
  ASSERT_TRUE(WIFEXITED(status)) << reported;
  EXPECT_EQ(WEXITSTATUS(status), 0) << reported;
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
    child_check(open_controlling_terminal() >= 0, "a controlling terminal");
    enter_key_mode();
    const EditKeys c = edit_chars();
    restore_terminal();
    child_check(c.erase == 0x08 && c.kill == 0x18, "erase and kill as found");
    child_check(c.werase == -1, "a switched-off character as -1");
    child_check(c.eof == 0x1A, "eof as found");
  });
  ASSERT_TRUE(WIFEXITED(status)) << reported_;
  EXPECT_EQ(WEXITSTATUS(status), 0) << reported_;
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
