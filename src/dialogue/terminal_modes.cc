#include "dialogue/terminal_modes.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace velundra {

namespace {

int tty_fd = -1;
termios found_modes;
termios key_modes;
volatile std::sig_atomic_t key_mode_on = 0;

// SIGPIPE too: "velundra | head" at a terminal must not leave it without echo.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// Modes are set only in the foreground: from the background tcsetattr would
// stop us with SIGTTOU, and the shell owns the terminal then. The key modes
// come back with the SIGCONT of the next fg.
bool in_foreground() { return tcgetpgrp(tty_fd) == getpgrp(); }

void apply_key_modes() {
  if (in_foreground()) tcsetattr(tty_fd, TCSANOW, &key_modes);
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa = {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

extern "C" void on_ending_signal(int sig) {
  const int saved_errno = errno;
  restore_terminal();
  // The default action, now that the terminal is as it was: the signal is
  // blocked while we run, so it ends the program as soon as we return.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
  errno = saved_errno;
}

extern "C" void on_stop(int);

extern "C" void on_continue(int) {
  const int saved_errno = errno;
  if (key_mode_on) apply_key_modes();
  errno = saved_errno;
}

extern "C" void on_stop(int) {
  const int saved_errno = errno;
  restore_terminal();
  std::signal(SIGTSTP, SIG_DFL);
  std::raise(SIGTSTP);  // installed with SA_NODEFER: we stop right here
  install(SIGTSTP, on_stop, SA_RESTART | SA_NODEFER);
  if (key_mode_on) apply_key_modes();
  errno = saved_errno;
}

bool ignored(int sig) {
  struct sigaction old = {};
  sigaction(sig, nullptr, &old);
  return old.sa_handler == SIG_IGN;
}

}  // namespace

int open_controlling_terminal() {
  if (tty_fd >= 0) return tty_fd;
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (tcgetattr(fd, &found_modes) != 0) {
    close(fd);
    return -1;
  }
  tty_fd = fd;
  return tty_fd;
}

void enter_key_mode() {
  if (tty_fd < 0 || key_mode_on) return;
  key_modes = found_modes;
  key_modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  key_modes.c_lflag |= ISIG;
  key_modes.c_cc[VMIN] = 1;
  key_modes.c_cc[VTIME] = 0;

  // A signal that the program was started with ignored stays ignored.
  for (const int sig : kEndingSignals) {
    if (!ignored(sig)) install(sig, on_ending_signal, 0);
  }
  if (!ignored(SIGTSTP)) install(SIGTSTP, on_stop, SA_RESTART | SA_NODEFER);
  install(SIGCONT, on_continue, SA_RESTART);

  key_mode_on = 1;
  apply_key_modes();
}

void restore_terminal() {
  if (tty_fd >= 0 && key_mode_on && in_foreground()) tcsetattr(tty_fd, TCSANOW, &found_modes);
}

}  // namespace velundra
