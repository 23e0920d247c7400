#include "console/posix/fd_sink-posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "console/posix/fd_wait-posix.h"
#include "console/posix/terminal_modes-posix.h"

namespace velundra {

namespace {

// No room left where the output goes.
bool out_of_room(int error) {
  return error == ENOSPC || error == EFBIG
#ifdef EDQUOT
         || error == EDQUOT
#endif
      ;
}

}  // namespace

void FdSink::write(std::string_view bytes) {
  // Nothing goes on the terminal while the program is in its background.
  if (output_terminal_) wait_for_foreground();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // A non-blocking output from whoever started us: wait for room.
        wait_writable(fd_);
        continue;
      }
      const int error = errno;
      if (output_terminal_ && error == EIO) fail_terminal(error);
      if (out_of_room(error)) cut_to_last_line();
      fail(error);
      return;
    }
    const std::string_view written = bytes.substr(done, static_cast<std::size_t>(w));
    const std::size_t line_end = written.rfind('\n');
    after_last_line_ = line_end == std::string_view::npos ? after_last_line_ + written.size()
                                                          : written.size() - line_end - 1;
    done += static_cast<std::size_t>(w);
  }
}

// A file that ran out of room ends on its last whole line, not inside one.
// Only a regular file, and only back to where this sink's own last line
// ended: where the file stands at the sink's end of what it wrote.
void FdSink::cut_to_last_line() const {
  struct stat st = {};
  if (after_last_line_ == 0 || fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
  const off_t at = lseek(fd_, 0, SEEK_CUR);
  const auto cut = static_cast<off_t>(after_last_line_);
  if (at < cut || st.st_size != at) return;
  (void)!ftruncate(fd_, at - cut);
}

void fail_standard_output(int error) {
  restore_terminal();
  struct sigaction pipe_action = {};
  // Cannot fail for SIGPIPE; the handler found stays zero (SIG_DFL) if it did.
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
  constexpr char kHead[] = "velundra: cannot write standard output: ";
  const char* why = std::strerror(error);
  // Standard error is the last place left to say it: nothing to do if it fails.
  (void)!::write(STDERR_FILENO, kHead, sizeof kHead - 1);
  (void)!::write(STDERR_FILENO, why, std::strlen(why));
  (void)!::write(STDERR_FILENO, "\n", 1);
  _exit(1);
}

void fail_terminal(int) {
  restore_terminal();
  _exit(128 + SIGHUP);
}

}  // namespace velundra
