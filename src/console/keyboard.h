// Keys as every console's keyboard gives them, and the PC keyboard read
// (getch) over them that the reports wait with.
#pragma once

#include <string_view>

#include "shared/pc_keys.h"

namespace velundra {

// One whole key, for getch() and for the entry's line editing alike: its PC
// codes (pc_keys.h) and the bytes it came as, in the screen's charset (empty
// for a key without a character). ended: the input has ended, for good; no
// codes then.
struct KeyPress {
  int count = 0;  // 1 or 2 codes (0 only where a system's event is no key)
  int codes[2] = {0, 0};
  std::string_view bytes;  // valid until the keyboard's next key
  bool ended = false;
};

// What each system's keyboard supplies.
class SystemKeyboard {
 public:
  // The next whole key, waiting as long as it takes; an ended key at once
  // where there are no keys (any more).
  virtual KeyPress next_key() = 0;
  // True when next_key() may wait for the user.
  virtual bool may_wait() const = 0;

 protected:
  ~SystemKeyboard() = default;  // never deleted through the interface
};

// getch() over a keyboard: a key that gives two codes gives its second at
// the next call, at once; an ended input gives Enter, at once.
class KeyReader {
 public:
  explicit KeyReader(SystemKeyboard& keys) : keys_(keys) {}

  // True when the next getch may wait for the user.
  bool may_wait() const { return queued_ < 0 && keys_.may_wait(); }

  int getch();

  // The next whole key, for the entry's line editing; a second code that
  // getch() still held is dropped.
  KeyPress next_key() {
    queued_ = -1;
    return keys_.next_key();
  }

 private:
  SystemKeyboard& keys_;
  int queued_ = -1;  // the second code of a key that gives two
};

}  // namespace velundra
