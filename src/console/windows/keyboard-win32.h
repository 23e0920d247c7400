// Single keys from the console's input, as PC key codes, with the character
// each gives as UTF-8 for the entry's line editing.
#pragma once

#include <cstddef>

#include "console/keyboard.h"
#include "console/windows/key_event.h"

namespace velundra {

class ConsoleKeyboard final : public SystemKeyboard {
 public:
  // input: the console's input (a HANDLE), or null when keys do not wait.
  explicit ConsoleKeyboard(void* input) : input_(input), live_(input != nullptr) {}

  // The next whole key, or a redraw for a window-size event. Without a
  // console, or once its input fails, an ended key at once.
  KeyPress next_key() override;
  bool may_wait() const override { return live_ && repeats_ == 0; }

 private:
  KeyPress press() const;

  void* input_;
  bool live_;
  // The last key, given again repeats_ more times while held down, and its
  // character as UTF-8 (none for a key without one).
  KeyPress key_;
  char bytes_[4] = {};
  std::size_t length_ = 0;
  int repeats_ = 0;
};

}  // namespace velundra
