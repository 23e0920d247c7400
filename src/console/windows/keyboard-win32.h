// Single keys from the console's input, as PC key codes.
#pragma once

#include "console/windows/key_event.h"

namespace velundra {

class ConsoleKeyboard {
 public:
  // input: the console's input (a HANDLE), or null when there is none.
  explicit ConsoleKeyboard(void* input) : input_(input), live_(input != nullptr) {}

  // True when the next getch may wait for the user.
  bool may_wait() const { return live_ && queued_ < 0 && repeats_ == 0; }

  // The next key code. Without a console, or once its input fails, it
  // returns Enter at once.
  int getch();

 private:
  void* input_;
  bool live_;
  int queued_ = -1;  // the second code of a key that gives two
  KeyCodes held_;    // a key held down, given again repeats_ more times
  int repeats_ = 0;
};

}  // namespace velundra
