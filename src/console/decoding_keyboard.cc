#include "console/decoding_keyboard.h"

#include <cstring>

namespace velundra {

KeyPress DecodingKeyboard::next_key() {
  KeyPress key;
  for (;;) {
    if (redraw_noticed_) {
      redraw_noticed_ = false;
      key.redraw = true;
      return key;
    }
    if (n_ > 0) break;
    if (!live_ || (wait_for_bytes(kForever) && !read_more())) {
      key.ended = true;
      return key;
    }
  }

  const double start = now_ms();
  for (;;) {
    double waited = live_ ? now_ms() - start : kEscWaitMs;
    if (waited > kEscWaitMs) waited = kEscWaitMs;
    const DecodedKey decoded = decode_key(buf_, n_, static_cast<int>(waited), utf8_);
    if (decoded.consumed > 0) {
      std::memcpy(key_bytes_, buf_, decoded.consumed);
      key = key_press(
          decoded, std::string_view(reinterpret_cast<const char*>(key_bytes_), decoded.consumed));
      std::memmove(buf_, buf_ + decoded.consumed, n_ - decoded.consumed);
      n_ -= decoded.consumed;
      if (decoded.string_goes_on) drop_rest_of_string();
      return key;
    }
    // The start of a longer key: the rest follows at once or not at all.
    if (live_ && wait_for_bytes(start + kEscWaitMs)) read_more();
  }
}

void DecodingKeyboard::drop_rest_of_string() {
  for (;;) {
    const StringEnd end = string_end(buf_, n_);
    std::memmove(buf_, buf_ + end.consumed, n_ - end.consumed);
    n_ -= end.consumed;
    if (end.ended) return;
    // It goes on while its bytes keep coming; a pause as long as the ESC
    // wait ends it.
    if (!live_ || !wait_for_bytes(now_ms() + kEscWaitMs) || !read_more()) return;
  }
}

bool DecodingKeyboard::read_more() {
  if (n_ == sizeof buf_) return true;  // cannot happen: the decoder takes a full buffer
  bool ended = false;
  n_ += read_bytes(buf_ + n_, sizeof buf_ - n_, ended);
  if (ended) live_ = false;  // keys no longer wait
  return !ended;
}

}  // namespace velundra
