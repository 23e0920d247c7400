// Single keys from the console's input, as PC key codes, with the character
// each gives as UTF-8 for the entry's line editing.
#pragma once

#include <cstddef>

#include "console/windows/key_event.h"

namespace velundra {

struct ConsoleKey {
  KeyCodes codes;
  char bytes[4] = {};  // the character as UTF-8; empty for keys without one
  std::size_t length = 0;
  bool ended = false;  // the console's input can no longer be read
};

class ConsoleKeyboard {
 public:
  // input: the console's input (a HANDLE), or null when keys do not wait.
  explicit ConsoleKeyboard(void* input) : input_(input), live_(input != nullptr) {}

  // True when the next getch may wait for the user.
  bool may_wait() const { return live_ && queued_ < 0 && repeats_ == 0; }

  // The next key code. Without a console, or once its input fails, it
  // returns Enter at once.
  int getch();

  // The next whole key.
  ConsoleKey next_key();

 private:
  void* input_;
  bool live_;
  int queued_ = -1;  // the second code of a key that gives two
  ConsoleKey held_;  // a key held down, given again repeats_ more times
  int repeats_ = 0;
};

}  // namespace velundra
