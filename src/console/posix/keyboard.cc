#include "console/posix/keyboard.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/posix/fd_wait.h"
#include "console/posix/terminal_modes.h"

namespace velundra {

int Keyboard::getch() {
  if (queued_ >= 0) {
    const int k = queued_;
    queued_ = -1;
    return k;
  }
  const Key key = next_key();
  if (key.ended) return kKeyEnter;
  if (key.decoded.count == 2) queued_ = key.decoded.codes[1];
  return key.decoded.codes[0];
}

Key Keyboard::next_key() {
  Key key{};
  queued_ = -1;
  while (n_ == 0) {
    if (!live_ || (wait_for_input(kNoDeadline) && !read_more())) {
      key.ended = true;
      return key;
    }
  }

  const long long start = monotonic_ms();
  for (;;) {
    long long waited = live_ ? monotonic_ms() - start : kEscWaitMs;
    if (waited > kEscWaitMs) waited = kEscWaitMs;
    const DecodedKey decoded = decode_key(buf_, n_, static_cast<int>(waited), utf8_);
    if (decoded.consumed > 0) {
      key.decoded = decoded;
      key.length = decoded.consumed;
      std::memcpy(key.bytes, buf_, decoded.consumed);
      std::memmove(buf_, buf_ + decoded.consumed, n_ - decoded.consumed);
      n_ -= decoded.consumed;
      return decoded.string_goes_on ? rest_of_string(key) : key;
    }
    // The start of a longer key: the rest follows at once or not at all.
    if (live_ && wait_for_input(start + kEscWaitMs)) read_more();
  }
}

Key Keyboard::rest_of_string(const Key& start) {
  Key key = start;
  key.decoded.string_goes_on = false;
  for (;;) {
    const StringEnd end = string_end(buf_, n_);
    std::memmove(buf_, buf_ + end.consumed, n_ - end.consumed);
    n_ -= end.consumed;
    if (end.ended) return key;
    // It goes on while its bytes keep coming; a pause as long as the ESC
    // wait ends it.
    if (!live_ || !wait_for_input(monotonic_ms() + kEscWaitMs) || !read_more()) return key;
  }
}

bool Keyboard::wait_for_input(long long deadline_ms) { return wait_.wait(fd_, true, deadline_ms); }

bool Keyboard::read_more() {
  if (n_ == sizeof buf_) return true;  // cannot happen: the decoder takes a full buffer
  for (;;) {
    const ssize_t r = ::read(fd_, buf_ + n_, sizeof buf_ - n_);
    if (r > 0) {
      n_ += static_cast<std::size_t>(r);
      return true;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;  // nothing after all
    live_ = false;  // end of input, or EIO after a hangup: keys no longer wait
    return false;
  }
}

}  // namespace velundra
