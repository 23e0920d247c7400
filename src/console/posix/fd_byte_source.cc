#include "console/posix/fd_byte_source.h"

#include <unistd.h>

#include <cerrno>

#include "console/posix/fd_wait.h"

namespace velundra {

void FdByteSource::wait_for_data() {
  for (;;) {
    const int ready = wait_readable(fd_, event_fd(), kNoDeadline);
    const TerminalEvents events = take_events();
    if (events.any() && hook_ != nullptr) hook_(context_, events);
    if ((ready & 1) != 0) return;
  }
}

int FdByteSource::next() {
  if (pos_ < n_) return buf_[pos_++];
  while (!ended_) {
    if (event_fd() >= 0) wait_for_data();
    const ssize_t r = ::read(fd_, buf_, sizeof buf_);
    if (r > 0) {
      n_ = static_cast<std::size_t>(r);
      pos_ = 1;
      ++reads_;
      return buf_[0];
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A non-blocking input from whoever started us: wait for it.
      wait_for_data();
      continue;
    }
    ended_ = true;  // end of file, or an input that can no longer be read
  }
  return kEnd;
}

}  // namespace velundra
