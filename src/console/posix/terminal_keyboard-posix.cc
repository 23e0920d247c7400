/*
 * Gives the decoding base class its clock, a wait up to a deadline on that clock, and raw reads
 * from the terminal.
 */
#include "console/posix/terminal_keyboard-posix.h"

#include <unistd.h>

#include <cerrno>

#include "console/posix/fd_wait-posix.h"

namespace velundra {

double TerminalKeyboard::now_ms() { return static_cast<double>(monotonic_ms()); }

bool TerminalKeyboard::wait_for_bytes(double deadline_ms) {
  const bool ready = wait_.wait(
      fd_, true, deadline_ms == kForever ? kNoDeadline : static_cast<long long>(deadline_ms));
  // Runs after a timeout too, and never clears the flag, so an earlier redraw stays noted.
  if (wait_.take_redraw()) redraw_noticed_ = true;
  return ready;
}

// Needs room above 0: a read() of no bytes returns 0, which here counts as the end of input.
std::size_t TerminalKeyboard::read_bytes(unsigned char* to, std::size_t room, bool& ended) {
  for (;;) {
    const ssize_t r = ::read(fd_, to, room);
    if (r > 0) return static_cast<std::size_t>(r);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;  // nothing after all
    ended = true;  // end of input, or EIO after a hangup
    return 0;
  }
}

}  // namespace velundra
