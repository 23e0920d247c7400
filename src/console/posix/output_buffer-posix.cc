#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "console/output_buffer.h"
#include "console/posix/fd_wait.h"
#include "console/posix/terminal_modes.h"

namespace velundra {

void OutputBuffer::append(std::string_view bytes) {
  while (!bytes.empty()) {
    if (n_ == kCapacity) flush();
    const std::size_t room = kCapacity - n_;
    const std::size_t k = bytes.size() < room ? bytes.size() : room;
    std::memcpy(buf_ + n_, bytes.data(), k);
    n_ += k;
    bytes.remove_prefix(k);
  }
}

void OutputBuffer::flush() {
  // Nothing goes on the terminal while the program is in its background.
  if (n_ > 0 && fd_ == STDOUT_FILENO && output_is_terminal()) wait_for_foreground();
  std::size_t done = 0;
  while (done < n_) {
    const ssize_t w = ::write(fd_, buf_ + done, n_ - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // A non-blocking output from whoever started us: wait for room.
        wait_writable(fd_);
        continue;
      }
      const int error = errno;
      n_ = 0;  // nothing of it is written again, not even by the handler's exit
      on_fail_(error);
      return;
    }
    done += static_cast<std::size_t>(w);
  }
  n_ = 0;
}

void fail_standard_output(int error) {
  restore_terminal();
  struct sigaction pipe_action = {};
  sigaction(SIGPIPE, nullptr, &pipe_action);
  // Ignored at start (we never ignore it ourselves), SIGPIPE stays ignored:
  // the closed pipe is a failed write like any other.
  if (error == EPIPE && pipe_action.sa_handler != SIG_IGN) {
    // The terminal is back for good, so SIGPIPE may act as it would have.
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe_only;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &pipe_only, nullptr);
    std::raise(SIGPIPE);
    _exit(128 + SIGPIPE);
  }
  // The terminal hung up (isatty() fails on it by now).
  if (error == EIO && output_is_terminal()) _exit(128 + SIGHUP);
  constexpr char kHead[] = "velundra: cannot write standard output: ";
  const char* why = std::strerror(error);
  (void)!::write(STDERR_FILENO, kHead, sizeof kHead - 1);
  (void)!::write(STDERR_FILENO, why, std::strlen(why));
  (void)!::write(STDERR_FILENO, "\n", 1);
  _exit(1);
}

}  // namespace velundra
