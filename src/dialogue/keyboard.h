// Single keys from the controlling terminal, decoded into PC key codes.
#pragma once

#include <cstddef>

#include "dialogue/key_decoder.h"

namespace velundra {

class Keyboard {
 public:
  // fd: the terminal to read keys from, or -1 when there is none. utf8: the
  // terminal's charset is UTF-8.
  Keyboard(int fd, bool utf8) : fd_(fd), utf8_(utf8), live_(fd >= 0) {}

  // True when the next getch may wait for the user.
  bool may_wait() const { return live_ && queued_ < 0; }

  // The next key code. Without a terminal, or once its input has ended, it
  // returns Enter at once, with no system call.
  int getch();

 private:
  bool read_more();            // false when the input has ended
  bool wait_readable(int ms);  // false when nothing came in time

  int fd_;
  bool utf8_;
  bool live_;
  int queued_ = -1;  // the second code of a key that gives two
  unsigned char buf_[2 * kMaxKeyBytes];
  std::size_t n_ = 0;
};

}  // namespace velundra
