#include "console/posix/fd_byte_source-posix.h"

#include <unistd.h>

#include <cerrno>

#include "console/posix/fd_wait-posix.h"

namespace velundra {

int FdByteSource::next() {
  if (pos_ < n_) return buf_[pos_++];
  while (!ended_) {
    if (event_fd() >= 0 && !wait_.wait(fd_, false, kNoDeadline)) {
      if (wait_.take_redraw()) redraw_();
      continue;
    }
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
      if (!wait_.wait(fd_, false, kNoDeadline) && wait_.take_redraw()) redraw_();
      continue;
    }
    ended_ = true;  // end of file, or an input that can no longer be read
  }
  return kEnd;
}

}  // namespace velundra
