#include "dialogue/keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace velundra {

namespace {

long long now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

int Keyboard::getch() {
  if (queued_ >= 0) {
    const int k = queued_;
    queued_ = -1;
    return k;
  }
  if (n_ == 0 && (!live_ || !read_more())) return kKeyEnter;

  const long long start = now_ms();
  for (;;) {
    long long waited = live_ ? now_ms() - start : kEscWaitMs;
    if (waited > kEscWaitMs) waited = kEscWaitMs;
    const DecodedKey key = decode_key(buf_, n_, static_cast<int>(waited), utf8_);
    if (key.consumed > 0) {
      std::memmove(buf_, buf_ + key.consumed, n_ - key.consumed);
      n_ -= key.consumed;
      if (key.count == 2) queued_ = key.codes[1];
      return key.codes[0];
    }
    // The start of a longer key: the rest follows at once or not at all.
    if (wait_readable(static_cast<int>(kEscWaitMs - waited))) read_more();
  }
}

bool Keyboard::wait_readable(int ms) {
  if (!live_) return false;
  pollfd p{fd_, POLLIN, 0};
  for (;;) {
    const int r = poll(&p, 1, ms < 0 ? 0 : ms);
    if (r >= 0) return r > 0;
    if (errno != EINTR) return true;  // let read() find out what is wrong
  }
}

bool Keyboard::read_more() {
  if (n_ == sizeof buf_) return true;  // cannot happen: the decoder takes a full buffer
  for (;;) {
    const ssize_t r = ::read(fd_, buf_ + n_, sizeof buf_ - n_);
    if (r > 0) {
      n_ += static_cast<std::size_t>(r);
      return true;
    }
    if (r < 0 && errno == EINTR) continue;
    live_ = false;  // end of input, or EIO after a hangup: keys no longer wait
    return false;
  }
}

}  // namespace velundra
