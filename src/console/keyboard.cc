/*
 * Both reads pass through the loop in next_key(), which answers redraws with the hook, while
 * getch() spreads a two-code key over two calls.
 */
#include "console/keyboard.h"

namespace velundra {

int KeyReader::getch() {
  if (queued_ >= 0) {
    const int k = queued_;
    queued_ = -1;
    return k;
  }
  const KeyPress key = next_key();
  if (key.ended) return kKeyEnter;
  if (key.count == 2) queued_ = key.codes[1];
  return key.codes[0];
}

KeyPress KeyReader::next_key() {
  queued_ = -1;
  for (;;) {
    KeyPress key = keys_.next_key();
    if (!key.redraw) return key;
    redraw_();
  }
}

}  // namespace velundra
