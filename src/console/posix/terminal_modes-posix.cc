#include "console/posix/terminal_modes-posix.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <iterator>

#include "console/posix/fd_wait-posix.h"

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

// The signals of a fault in the program itself. Their handlers run on a stack
// of their own: a fault from a stack that has run out would find no room for
// the handler on it, and the terminal would stay in key mode.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT, SIGSYS};

bool crash_signal(int sig) {
  return std::find(std::begin(kCrashSignals), std::end(kCrashSignals), sig) !=
         std::end(kCrashSignals);
}

// Enough for the handler and the largest signal frame a processor's state
// takes (AVX-512 needs some 3.5 KiB of the frame); in static storage, which
// pages in only where it is used.
constexpr std::size_t kCrashStackSize = 65536;
alignas(16) char crash_stack[kCrashStackSize];

// Where the system refuses, the crash handlers run on the program's stack,
// as they did before.
void set_crash_stack() {
  stack_t alt = {};
  alt.ss_sp = crash_stack;
  alt.ss_size = sizeof crash_stack;
  alt.ss_flags = 0;
  sigaltstack(&alt, nullptr);
}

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
bool taken = false;             // the modes as found have been read
bool wanted = false;            // key mode asked for while in the background, not yet taken
bool finished = false;          // restore_terminal() has run
bool never_foreground = false;  // an orphaned process group: no shell brings it back
sigset_t touching;              // the signals whose handlers touch the terminal
int event_read = -1;
int event_write = -1;
volatile std::sig_atomic_t key_mode_on = 0;
volatile std::sig_atomic_t resumed = 0;
volatile std::sig_atomic_t resized = 0;

// A descriptor moved to the lowest free number from 3 up, close-on-exec; -1
// if that fails or the waits could not watch it (select() beyond
// FD_SETSIZE): the program then runs as without a terminal, never waiting on
// a descriptor it cannot watch.
int moved_up(int fd) {
  if (fd < 0) return -1;
  const int high = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  close(fd);
  if (high >= 0 && !watchable(high)) {
    close(high);
    return -1;
  }
  return high;
}

// Modes are set only in the foreground: from the background tcsetattr would
// stop us with SIGTTOU (or, with SIGTTOU ignored or blocked, change the
// shell's modes), and the shell owns the terminal then. The key modes come
// back with the SIGCONT of the next fg.
bool in_foreground() { return tcgetpgrp(tty_fd) == getpgrp(); }

// A signal may interrupt the change (EINTR): it is made again, or the
// terminal would stay echoing, or stay in key mode after the run. Any other
// failure means the terminal has gone (EIO, ENOTTY): nothing left to set.
void set_modes(const termios& modes) {
  while (tcsetattr(tty_fd, TCSANOW, &modes) != 0 && errno == EINTR) {
  }
}

void apply_key_modes() {
  if (in_foreground()) set_modes(key_modes);
}

void put_back_modes() {
  if (taken && in_foreground()) set_modes(found_modes);
}

bool ignored(int sig) {
  struct sigaction old = {};
  sigaction(sig, nullptr, &old);  // a valid signal: cannot fail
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
  sigaction(sig, &sa, nullptr);  // a signal that can be caught: cannot fail
}

void set_default(int sig) {
  struct sigaction sa = {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);  // a signal that can be caught: cannot fail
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

// SIGTSTP, SIGTTIN, SIGTTOU: the terminal as found while we are stopped.
extern "C" void on_stop(int sig) {
  const int saved_errno = errno;
  put_back_modes();
  set_default(sig);
  raise(sig);  // installed with SA_NODEFER: we stop right here
  install(sig, on_stop, SA_RESTART | SA_NODEFER);
  if (key_mode_on) apply_key_modes();
  errno = saved_errno;
}

// Key mode again (in the foreground only), and word to the main flow, which
// repaints there, or once the program is in the foreground.
extern "C" void on_continue(int) {
  const int saved_errno = errno;
  if (key_mode_on) apply_key_modes();
  resumed = 1;
  // A full pipe already holds a wake-up; the flag says which.
  if (event_write >= 0) (void)!write(event_write, "c", 1);
  errno = saved_errno;
}

// The window's size changed: the main flow repaints.
extern "C" void on_resize(int) {
  const int saved_errno = errno;
  resized = 1;
  // A full pipe already holds a wake-up; the flag says which.
  if (event_write >= 0) (void)!write(event_write, "w", 1);
  errno = saved_errno;
}

bool background_now() {
  if (tty_fd < 0 || never_foreground) return false;
  const pid_t owner = tcgetpgrp(tty_fd);
  return owner >= 0 && owner != getpgrp();  // -1 after a hang-up: the reads find out
}

enum class Foreground { kHere, kLater, kNever };

// In the background, draining the terminal's output makes the driver stop
// the group with SIGTTOU until "fg", or fail at once for an orphaned group,
// which no shell will bring back. kLater: the program cannot be stopped
// (SIGTTOU ignored or blocked) and must look again later.
Foreground stop_until_foreground() {
  for (;;) {
    if (!background_now()) return Foreground::kHere;
    if (ignored(SIGTTOU) || blocked(SIGTTOU)) return Foreground::kLater;
    const int r = tcdrain(tty_fd);
    if (r != 0 && errno != EINTR) {
      never_foreground = true;
      return Foreground::kNever;
    }
    if (r == 0 && background_now()) return Foreground::kLater;  // not stopped after all
  }
}

bool make_event_pipe() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  event_read = moved_up(fds[0]);
  event_write = moved_up(fds[1]);
  if (event_read < 0 || event_write < 0) return false;
  // Our own fresh pipe: the flags of a valid descriptor cannot fail to change.
  for (const int fd : {event_read, event_write})
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return true;
}

void install_handlers() {
  sigemptyset(&touching);
  for_each_ending_signal([](int sig) { sigaddset(&touching, sig); });
  for (const int sig : {SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH}) sigaddset(&touching, sig);

  // A signal that the program was started with ignored stays ignored.
  set_crash_stack();
  for_each_ending_signal([](int sig) {
    if (!ignored(sig)) install(sig, on_ending_signal, crash_signal(sig) ? SA_ONSTACK : 0);
  });
  for (const int sig : {SIGTSTP, SIGTTIN, SIGTTOU})
    if (!ignored(sig)) install(sig, on_stop, SA_RESTART | SA_NODEFER);
  install(SIGCONT, on_continue, SA_RESTART);
  if (!ignored(SIGWINCH)) install(SIGWINCH, on_resize, SA_RESTART);
}

void take_terminal() {
  if (tcgetattr(tty_fd, &found_modes) != 0) return;
  key_modes = found_modes;
  key_modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  key_modes.c_lflag |= ISIG;
  key_modes.c_iflag &= static_cast<tcflag_t>(~IXON);
  // The screen's line breaks rely on the terminal adding the carriage return.
  key_modes.c_oflag |= OPOST | ONLCR;
  key_modes.c_oflag &= static_cast<tcflag_t>(~OCRNL);
  key_modes.c_cc[VMIN] = 1;
  key_modes.c_cc[VTIME] = 0;
  if (!make_event_pipe()) {
    for (int* fd : {&event_read, &event_write}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
  }
  taken = true;
  wanted = false;
  install_handlers();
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
    const Foreground f = stop_until_foreground();
    if (f == Foreground::kNever) return;
    if (f == Foreground::kLater) {
      wanted = true;  // taken by a wait that finds the program in the foreground
      return;
    }
    take_terminal();
    if (!taken) return;
  }
  key_mode_on = 1;
  apply_key_modes();
}

bool in_background() { return !finished && background_now(); }

void resume_key_mode() {
  if (finished || background_now()) return;
  if (wanted) enter_key_mode();
  if (key_mode_on) apply_key_modes();
}

void wait_for_foreground() {
  bool waited = false;
  while (!finished && stop_until_foreground() == Foreground::kLater) {
    waited = true;
    timespec pause{0, static_cast<long>(kBackgroundCheckMs) * 1000000L};
    nanosleep(&pause, nullptr);  // a SIGCONT cuts it short
  }
  if (waited || wanted) resume_key_mode();  // no SIGCONT may have come with the fg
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

TerminalEvents take_events() {
  // The flags first, then the pipe: a signal that lands in between has its
  // byte in the pipe by then, one that comes later wakes the next wait.
  TerminalEvents events;
  events.resumed = resumed != 0;
  resumed = 0;
  events.resized = resized != 0;
  resized = 0;
  if (event_read >= 0) {
    char drain[64];
    ssize_t n = 0;
    while ((n = read(event_read, drain, sizeof drain)) > 0) {
      for (ssize_t i = 0; i < n; ++i) {
        if (drain[i] == 'c') events.resumed = true;
        if (drain[i] == 'w') events.resized = true;
      }
    }
  }
  return events;
}

int event_fd() { return event_read; }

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
    return static_cast<std::int16_t>(c == static_cast<cc_t>(_POSIX_VDISABLE) ? -1 : c);
  };
  return {char_of(VERASE), char_of(VKILL), char_of(VWERASE), char_of(VEOF)};
}

}  // namespace velundra
