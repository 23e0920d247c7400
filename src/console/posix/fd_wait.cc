#include "console/posix/fd_wait.h"

#include <sys/select.h>

#include <cerrno>
#include <ctime>
#include <initializer_list>

namespace velundra {

namespace {

bool selectable(int fd) { return fd < 0 || fd < FD_SETSIZE; }

// The descriptors of -1 left out; returns the highest one.
int watch(fd_set& set, int first, int second) {
  FD_ZERO(&set);
  int top = -1;
  for (const int fd : {first, second}) {
    if (fd < 0) continue;
    FD_SET(fd, &set);
    if (fd > top) top = fd;
  }
  return top;
}

// The time until the deadline for select(), or null for no deadline.
timeval* time_left(long long deadline_ms, timeval& left) {
  if (deadline_ms == kNoDeadline) return nullptr;
  long long ms = deadline_ms - monotonic_ms();
  if (ms < 0) ms = 0;
  left.tv_sec = static_cast<time_t>(ms / 1000);
  left.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
  return &left;
}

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
    const int top = watch(in, first, second);
    timeval left{};
    const int r = select(top + 1, &in, nullptr, nullptr, time_left(deadline_ms, left));
    if (r > 0) {
      return (first >= 0 && FD_ISSET(first, &in) ? 1 : 0) |
             (second >= 0 && FD_ISSET(second, &in) ? 2 : 0);
    }
    // Woken a little early, or by a signal: the rest of the time.
    if (r == 0 && deadline_ms != kNoDeadline && monotonic_ms() >= deadline_ms) return 0;
    if (r < 0 && errno != EINTR) return kBoth;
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
