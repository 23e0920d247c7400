// Single keys from the page's terminal widget, decoded into PC key codes by
// the same pure decoder as a POSIX terminal's: the widget sends what xterm
// sends. The page's input never ends.
#pragma once

#include <cstddef>

#include "console/posix/key_decoder.h"

namespace velundra {

// One whole key and the bytes it came from.
struct PageKey {
  DecodedKey decoded;
  unsigned char bytes[kMaxKeyBytes];
  std::size_t length;
};

class PageKeyboard {
 public:
  // True when the next getch may wait for the user.
  bool may_wait() const { return queued_ < 0; }

  // The next key code; a key that gives two codes gives its second at the
  // next call, at once.
  int getch();

  // The next whole key, waiting as long as it takes for its first byte; a
  // lone ESC is known after kEscWaitMs without another byte. A second code
  // that getch() still held is dropped.
  PageKey next_key();

 private:
  void take_more();

  int queued_ = -1;  // the second code of a key that gives two
  unsigned char buf_[kMaxKeyBytes];
  std::size_t n_ = 0;
};

}  // namespace velundra
