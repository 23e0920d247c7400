// Single keys from the controlling terminal, decoded into PC key codes.
#pragma once

#include <cstddef>

#include "console/posix/event_wait.h"
#include "console/posix/fd_wait.h"
#include "console/posix/key_decoder.h"

namespace velundra {

// One whole key and the bytes it came from: a character's byte (or its UTF-8
// bytes), or every byte of a sequence. ended: the input has ended (length 0).
struct Key {
  DecodedKey decoded;
  unsigned char bytes[kMaxKeyBytes];
  std::size_t length;
  bool ended;
};

class Keyboard {
 public:
  // fd: the terminal to read keys from, or -1 when there is none. utf8: the
  // terminal's charset is UTF-8. The waits are EventWait's: they answer
  // SIGCONT, SIGWINCH and the return to the foreground on the way, and read
  // no key in the background.
  Keyboard(int fd, bool utf8) : fd_(fd), utf8_(utf8), live_(fd >= 0) {}

  // True when the next getch may wait for the user.
  bool may_wait() const { return live_ && queued_ < 0; }

  // The next key code. Without a terminal, or once its input has ended, it
  // returns Enter at once, with no system call.
  int getch();

  // The next whole key, waiting as long as it takes for its first byte.
  // Without a terminal, or once its input has ended, an ended key at once.
  // A second code that getch() still held is dropped.
  Key next_key();

  // What the waits for a key notice goes to the hook (EventWait); the wait
  // goes on after it, the ESC wait with its deadline kept.
  void on_events(EventWait::Hook hook, void* context) { wait_.on_events(hook, context); }

 private:
  bool read_more();  // false when the input has ended; true also when nothing came
  // Waits for input until the monotonic clock reaches deadline_ms
  // (kNoDeadline: for ever); false when nothing came in time. A SIGCONT
  // noticed on the way calls the resume hook; the deadline stays.
  bool wait_for_input(long long deadline_ms);
  // A string longer than the buffer: its bytes are dropped up to its end.
  Key rest_of_string(const Key& start);

  int fd_;
  bool utf8_;
  bool live_;
  int queued_ = -1;  // the second code of a key that gives two
  unsigned char buf_[kMaxKeyBytes];
  std::size_t n_ = 0;
  EventWait wait_;
};

}  // namespace velundra
