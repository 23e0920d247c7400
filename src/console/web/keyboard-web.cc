#include "console/web/keyboard-web.h"

#include <cstring>

#include "console/web/page_system.h"

namespace velundra {

int PageKeyboard::getch() {
  if (queued_ >= 0) {
    const int k = queued_;
    queued_ = -1;
    return k;
  }
  const PageKey key = next_key();
  if (key.decoded.count == 2) queued_ = key.decoded.codes[1];
  return key.decoded.codes[0];
}

PageKey PageKeyboard::next_key() {
  PageKey key{};
  queued_ = -1;
  while (n_ == 0) {
    page::wait_for_keys(page::kForever);
    take_more();
  }
  const double start = page::now_ms();
  for (;;) {
    double waited = page::now_ms() - start;
    if (waited > kEscWaitMs) waited = kEscWaitMs;
    const DecodedKey decoded = decode_key(buf_, n_, static_cast<int>(waited), true);
    if (decoded.consumed > 0) {
      key.decoded = decoded;
      key.length = decoded.consumed;
      std::memcpy(key.bytes, buf_, decoded.consumed);
      std::memmove(buf_, buf_ + decoded.consumed, n_ - decoded.consumed);
      n_ -= decoded.consumed;
      return key;
    }
    // The start of a longer key: the widget sends a key's bytes in one piece,
    // so the rest is there at once or not at all.
    const double left = start + kEscWaitMs - page::now_ms();
    if (page::wait_for_keys(left > 0 ? static_cast<int>(left) + 1 : 0)) take_more();
  }
}

void PageKeyboard::take_more() { n_ += page::take_keys(buf_ + n_, sizeof buf_ - n_); }

}  // namespace velundra
