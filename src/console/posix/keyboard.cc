/*
 * Waits for and reads bytes from fd_, with deadlines on the same monotonic clock that now_ms()
 * reads.
 */
#include "console/posix/keyboard.h"

#include <unistd.h>

#include <cerrno>

#include "console/posix/fd_wait.h"

namespace velundra {

double Keyboard::now_ms() { return static_cast<double>(monotonic_ms()); }

bool Keyboard::wait_for_bytes(double deadline_ms) {
  const bool ready = wait_.wait(
      fd_, true, deadline_ms == kForever ? kNoDeadline : static_cast<long long>(deadline_ms));
  // Set but never cleared here, so a later wait that notices nothing cannot drop it.
  if (wait_.take_redraw()) redraw_noticed_ = true;
  return ready;
}

std::size_t Keyboard::read_bytes(unsigned char* to, std::size_t room, bool& ended) {
  for (;;) {
    const ssize_t r = ::read(fd_, to, room);
    if (r > 0) return static_cast<std::size_t>(r);
    if (r < 0 && errno == EINTR) continue;
    // ended is left alone, which tells this 0 from the end of input.
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;  // nothing after all
    ended = true;  // end of input, or EIO after a hangup
    return 0;
  }
}

}  // namespace velundra
