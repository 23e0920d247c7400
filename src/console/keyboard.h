// Keys as every console's keyboard gives them, and the PC keyboard read
// (getch) over them that the reports wait with.
#pragma once

#include <string_view>

#include "console/redraw.h"
#include "shared/pc_keys.h"

namespace velundra {

// One whole key, for getch() and for the entry's line editing alike: its PC
// codes (pc_keys.h) and the bytes it came as, in the screen's charset (empty
// for a key without a character). ended: the input has ended, for good; no
// codes then. redraw: no key, but what the wait for one noticed: the window
// took a new size or the program is back from the background, and the screen
// must be drawn again; the wait goes on after it.
struct KeyPress {
  int count = 0;  // 1 or 2 codes (0 for a redraw, or where a system's event is no key)
  int codes[2] = {0, 0};
  std::string_view bytes;  // valid until the keyboard's next key
  bool ended = false;
  bool redraw = false;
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
// the next call, at once; an ended input gives Enter, at once. A redraw on
// the way goes to the hook, and the wait goes on.
class KeyReader {
 public:
  explicit KeyReader(SystemKeyboard& keys, RedrawHook redraw = {}) : keys_(keys), redraw_(redraw) {}

  // True when the next getch may wait for the user.
  bool may_wait() const { return queued_ < 0 && keys_.may_wait(); }

  int getch();

  // The next whole key, for the entry's line editing; a second code that
  // getch() still held is dropped.
  KeyPress next_key();

 private:
  SystemKeyboard& keys_;
  RedrawHook redraw_;
  int queued_ = -1;  // the second code of a key that gives two
};

}  // namespace velundra
