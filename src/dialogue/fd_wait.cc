/*
 * Waits on descriptors with select(): for reading until a deadline on the monotonic clock, for
 * writing without one. Each pass of the loops rebuilds the set, which select() overwrites, and the
 * read side also recomputes the time left, so signals do not lengthen the wait. A read wait that
 * select() cannot perform reports both descriptors ready.
 */
#include "dialogue/fd_wait.h"

#include <sys/select.h>

#include <cerrno>
#include <ctime>
#include <initializer_list>

namespace velundra {

namespace {

// A negative descriptor passes because the waits skip it; FD_SET at or past FD_SETSIZE would write
// outside the set.
bool selectable(int fd) { return fd < 0 || fd < FD_SETSIZE; }

}  // namespace

long long monotonic_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

int wait_readable(int first, int second, long long deadline_ms) {
  constexpr int kBoth = 3;
  if (!selectable(first) || !selectable(second)) return kBoth;
  for (;;) {
    fd_set in;
    FD_ZERO(&in);
    int top = -1;
    for (const int fd : {first, second}) {
      if (fd < 0) continue;
      FD_SET(fd, &in);
      if (fd > top) top = fd;
    }
    timeval left{};
    timeval* timeout = nullptr;
    if (deadline_ms != kNoDeadline) {
      long long ms = deadline_ms - monotonic_ms();
      // A deadline already past becomes a single poll, since select() refuses a negative timeout.
      if (ms < 0) ms = 0;
      left.tv_sec = static_cast<time_t>(ms / 1000);
      // 1234 ms left gives 1 s and 234000 us.
      left.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
      timeout = &left;
    }
    const int r = select(top + 1, &in, nullptr, nullptr, timeout);
    if (r > 0) {
      int ready = 0;
      if (first >= 0 && FD_ISSET(first, &in)) ready |= 1;
      if (second >= 0 && FD_ISSET(second, &in)) ready |= 2;
      return ready;
    }
    if (r == 0) {
      if (deadline_ms != kNoDeadline && monotonic_ms() >= deadline_ms) return 0;
      continue;  // woke a little early: the rest of the time
    }
    if (errno != EINTR) return kBoth;
  }
}

void wait_writable(int fd) {
  if (fd < 0 || !selectable(fd)) return;
  for (;;) {
    fd_set out;
    FD_ZERO(&out);
    FD_SET(fd, &out);
    const int r = select(fd + 1, nullptr, &out, nullptr, nullptr);
    if (r > 0 || (r < 0 && errno != EINTR)) return;
  }
}

}  // namespace velundra
