#include "console/posix/fd_wait-posix.h"

#if defined(__linux__)
#include <poll.h>
#else
#include <sys/select.h>
#endif

#include <cerrno>
#include <ctime>
#include <initializer_list>

namespace velundra {

namespace {

// The time left until the deadline, never below 0; -1 for no deadline.
long long ms_left(long long deadline_ms) {
  if (deadline_ms == kNoDeadline) return -1;
  const long long ms = deadline_ms - monotonic_ms();
  return ms < 0 ? 0 : ms;
}

#if defined(__linux__)

// 0 when nothing came in time, -1 on an error, else the ready bits.
int wait_once(int first, int second, bool for_writing, long long deadline_ms) {
  const short events = for_writing ? POLLOUT : POLLIN;
  pollfd fds[2] = {{first, events, 0}, {second, events, 0}};  // -1 is left out
  const long long left = ms_left(deadline_ms);
  const int timeout = left < 0 ? -1 : left > 1000000 ? 1000000 : static_cast<int>(left);
  const int r = poll(fds, 2, timeout);
  if (r <= 0) return r;
  // An error or a hang-up is ready too: the read or write finds out.
  return (fds[0].revents != 0 ? 1 : 0) | (fds[1].revents != 0 ? 2 : 0);
}

#else

int wait_once(int first, int second, bool for_writing, long long deadline_ms) {
  fd_set set;
  FD_ZERO(&set);
  int top = -1;
  for (const int fd : {first, second}) {
    if (fd < 0) continue;
    FD_SET(fd, &set);
    if (fd > top) top = fd;
  }
  timeval left_tv{};
  timeval* wait_for = nullptr;
  const long long left = ms_left(deadline_ms);
  if (left >= 0) {
    left_tv.tv_sec = static_cast<time_t>(left / 1000);
    left_tv.tv_usec = static_cast<suseconds_t>((left % 1000) * 1000);
    wait_for = &left_tv;
  }
  const int r = for_writing ? select(top + 1, nullptr, &set, nullptr, wait_for)
                            : select(top + 1, &set, nullptr, nullptr, wait_for);
  if (r <= 0) return r;
  return (first >= 0 && FD_ISSET(first, &set) ? 1 : 0) |
         (second >= 0 && FD_ISSET(second, &set) ? 2 : 0);
}

#endif

}  // namespace

bool watchable(int fd) {
#if defined(__linux__)
  (void)fd;
  return true;
#else
  return fd < FD_SETSIZE;
#endif
}

long long monotonic_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

int wait_readable(int first, int second, long long deadline_ms) {
  constexpr int kBoth = 3;
  if (!watchable(first) || !watchable(second)) return kBoth;
  for (;;) {
    const int r = wait_once(first, second, false, deadline_ms);
    if (r > 0) return r;
    // Woken a little early, or by a signal: the rest of the time.
    if (r == 0 && deadline_ms != kNoDeadline && monotonic_ms() >= deadline_ms) return 0;
    if (r < 0 && errno != EINTR) return kBoth;
  }
}

void wait_writable(int fd) {
  if (fd < 0 || !watchable(fd)) return;
  for (;;) {
    const int r = wait_once(fd, -1, true, kNoDeadline);
    if (r > 0 || (r < 0 && errno != EINTR)) return;
  }
}

}  // namespace velundra
