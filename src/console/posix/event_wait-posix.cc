/*
 * Waits in rounds on the descriptor and event_fd(), comparing the foreground state before and
 * after each, and keeps a noticed redraw in redraw_ until take_redraw() clears it.
 */
#include "console/posix/event_wait-posix.h"

#include "console/posix/fd_wait-posix.h"

namespace velundra {

bool EventWait::wait(int fd, bool terminal, long long deadline_ms) {
  for (;;) {
    const bool background = in_background();
    const bool watched = !(background && terminal);
    long long until = deadline_ms;
    if (background) {
      const long long look_again = monotonic_ms() + kBackgroundCheckMs;
      // kNoDeadline is -1, which the comparison alone would take for an early deadline, leaving
      // the wait unlimited.
      if (until == kNoDeadline || until > look_again) until = look_again;
    }
    const int ready = wait_readable(watched ? fd : -1, event_fd(), until);
    // Asked after every wake, as the signal may have come with the data itself.
    TerminalEvents events = take_events();
    const bool background_now = in_background();
    if (background_ && !background_now) {
      resume_key_mode();
      events.resumed = true;
    }
    background_ = background_now;
    if (events.any() && !background_now) redraw_ = true;
    // Data goes first: a redraw noticed in the same round stays in redraw_ for the caller.
    if (watched && (ready & 1) != 0) return true;
    if (redraw_ && deadline_ms == kNoDeadline) return false;
    if (deadline_ms != kNoDeadline && monotonic_ms() >= deadline_ms) return false;
  }
}

}  // namespace velundra
