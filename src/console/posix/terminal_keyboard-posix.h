// Single keys from the controlling terminal, decoded into PC key codes.
#pragma once

#include <cstddef>

#include "console/decoding_keyboard.h"
#include "console/posix/event_wait-posix.h"

namespace velundra {

class TerminalKeyboard final : public DecodingKeyboard {
 public:
  // fd: the terminal to read keys from, or -1 when there is none. utf8: the
  // terminal's charset is UTF-8. The waits are EventWait's: they answer
  // SIGCONT, SIGWINCH and the return to the foreground on the way, and read
  // no key in the background.
  TerminalKeyboard(int fd, bool utf8) : DecodingKeyboard(fd >= 0, utf8), fd_(fd) {}

  // What the waits for a key notice goes to the hook (EventWait); the wait
  // goes on after it, the ESC wait with its deadline kept.
  void on_events(EventWait::Hook hook, void* context) { wait_.on_events(hook, context); }

 private:
  double now_ms() override;
  bool wait_for_bytes(double deadline_ms) override;
  std::size_t read_bytes(unsigned char* to, std::size_t room, bool& ended) override;

  int fd_;
  EventWait wait_;
};

}  // namespace velundra
