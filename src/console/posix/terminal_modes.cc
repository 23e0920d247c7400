#include "console/posix/terminal_modes.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace velundra {

namespace {

// Every signal whose default action ends the program, the crash signals
// among them; the real-time signals (their default ends it too) follow where
// the system has them. Stop and continue signals are handled apart.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef __linux__
    SIGSTKFLT, SIGIO,   SIGPWR,  // SIGIO is ignored by default on the BSDs
#endif
};

template <typename F>
void for_each_ending_signal(F f) {
  for (const int sig : kEndingSignals) f(sig);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig);
#endif
}

int tty_fd = -1;
termios found_modes;
termios key_modes;
bool taken = false;     // the modes as found have been read
bool finished = false;  // restore_terminal() has run
sigset_t touching;      // the signals whose handlers touch the terminal
int resume_read = -1;
int resume_write = -1;
volatile std::sig_atomic_t key_mode_on = 0;
volatile std::sig_atomic_t resumed = 0;

// A descriptor moved to 3 or above, close-on-exec; -1 if that fails.
int moved_up(int fd) {
  if (fd < 0) return -1;
  const int high = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  close(fd);
  return high;
}

// Modes are set only in the foreground: from the background tcsetattr would
// stop us with SIGTTOU, and the shell owns the terminal then. The key modes
// come back with the SIGCONT of the next fg.
bool in_foreground() { return tcgetpgrp(tty_fd) == getpgrp(); }

void apply_key_modes() {
  if (in_foreground()) tcsetattr(tty_fd, TCSANOW, &key_modes);
}

void put_back_modes() {
  if (taken && in_foreground()) tcsetattr(tty_fd, TCSANOW, &found_modes);
}

bool ignored(int sig) {
  struct sigaction old = {};
  sigaction(sig, nullptr, &old);
  return old.sa_handler == SIG_IGN;
}

bool blocked(int sig) {
  sigset_t mask;
  sigprocmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, sig) == 1;
}

// Every handler blocks the others that touch the terminal, so none of them
// lands between another's restore and its end.
void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa = {};
  sa.sa_handler = handler;
  sa.sa_mask = touching;
  if (flags & SA_NODEFER) sigdelset(&sa.sa_mask, sig);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

void set_default(int sig) {
  struct sigaction sa = {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

extern "C" void on_ending_signal(int sig) {
  const int saved_errno = errno;
  key_mode_on = 0;
  put_back_modes();
  // The default action, now that the terminal is as it was: the signal is
  // blocked while we run, so it takes effect as soon as we return (a crash
  // signal dumps core then, as it would have).
  set_default(sig);
  raise(sig);
  errno = saved_errno;
}

extern "C" void on_stop(int sig) {
  const int saved_errno = errno;
  put_back_modes();
  set_default(sig);
  raise(sig);  // installed with SA_NODEFER: we stop right here
  install(sig, on_stop, SA_RESTART | SA_NODEFER);
  if (key_mode_on) apply_key_modes();
  errno = saved_errno;
}

// Key mode again, and word to the main flow, which repaints.
extern "C" void on_continue(int) {
  const int saved_errno = errno;
  if (key_mode_on) apply_key_modes();
  resumed = 1;
  if (resume_write >= 0) (void)!write(resume_write, "r", 1);
  errno = saved_errno;
}

// Waits until the program's process group owns the terminal. In the
// background, draining the terminal's output makes the driver stop the group
// with SIGTTOU until "fg" (or fails at once for a group no shell will bring
// back). False when the foreground cannot come.
bool wait_for_foreground() {
  for (;;) {
    const pid_t owner = tcgetpgrp(tty_fd);
    if (owner == getpgrp()) return true;
    if (owner < 0 || ignored(SIGTTOU) || blocked(SIGTTOU)) return false;
    const int r = tcdrain(tty_fd);
    if (r != 0 && errno != EINTR) return false;
    if (r == 0 && tcgetpgrp(tty_fd) != getpgrp()) return false;  // not stopped: no job control
  }
}

bool make_resume_pipe() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  resume_read = moved_up(fds[0]);
  resume_write = moved_up(fds[1]);
  if (resume_read < 0 || resume_write < 0) return false;
  for (const int fd : {resume_read, resume_write})
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return true;
}

void install_handlers() {
  sigemptyset(&touching);
  for_each_ending_signal([](int sig) { sigaddset(&touching, sig); });
  for (const int sig : {SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT}) sigaddset(&touching, sig);

  // A signal that the program was started with ignored stays ignored.
  for_each_ending_signal([](int sig) {
    if (!ignored(sig)) install(sig, on_ending_signal, 0);
  });
  if (!ignored(SIGTSTP)) install(SIGTSTP, on_stop, SA_RESTART | SA_NODEFER);
  install(SIGCONT, on_continue, SA_RESTART);
}

}  // namespace

int open_controlling_terminal() {
  if (tty_fd >= 0) return tty_fd;
  const int fd = moved_up(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (fd < 0) return -1;
  if (isatty(fd) != 1) {
    close(fd);
    return -1;
  }
  tty_fd = fd;
  return tty_fd;
}

void enter_key_mode() {
  if (tty_fd < 0 || key_mode_on || finished) return;
  if (!taken) {
    if (!wait_for_foreground() || tcgetattr(tty_fd, &found_modes) != 0) return;
    key_modes = found_modes;
    key_modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    key_modes.c_lflag |= ISIG;
    key_modes.c_iflag &= static_cast<tcflag_t>(~IXON);
    key_modes.c_cc[VMIN] = 1;
    key_modes.c_cc[VTIME] = 0;
    if (!make_resume_pipe()) {
      for (int* fd : {&resume_read, &resume_write}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
      }
    }
    taken = true;
    install_handlers();
  }
  key_mode_on = 1;
  apply_key_modes();
}

void restore_terminal() {
  if (taken) {
    sigset_t mask = touching;
    sigprocmask(SIG_BLOCK, &mask, nullptr);
  }
  finished = true;
  key_mode_on = 0;
  put_back_modes();
}

bool take_resumed() {
  if (resume_read >= 0) {
    char drain[64];
    while (read(resume_read, drain, sizeof drain) > 0) {
    }
  }
  if (!resumed) return false;
  resumed = 0;
  return true;
}

int resume_fd() { return resume_read; }

EditKeys edit_chars() {
  termios now{};
  const termios* modes = nullptr;
  if (taken)
    modes = &found_modes;
  else if (tty_fd >= 0 && tcgetattr(tty_fd, &now) == 0)
    modes = &now;
  if (modes == nullptr) return EditKeys{};
  auto char_of = [modes](int index) {
    const cc_t c = modes->c_cc[index];
    return c == static_cast<cc_t>(_POSIX_VDISABLE) ? -1 : static_cast<int>(c);
  };
  return {char_of(VERASE), char_of(VKILL), char_of(VWERASE), char_of(VEOF)};
}

}  // namespace velundra
