// Single keys from the controlling terminal, decoded into PC key codes.
#pragma once

#include <cstddef>

#include "console/decoding_keyboard.h"
#include "console/posix/event_wait-posix.h"

namespace velundra {

class TerminalKeyboard final : public DecodingKeyboard {
 public:
  // fd: the terminal to read keys from, or -1 when there is none. utf8: the
  // terminal's charset is UTF-8. The waits are EventWait's: they note
  // SIGCONT, SIGWINCH and the return to the foreground on the way, which
  // come as a redraw (the ESC wait keeps its deadline), and read no key in
  // the background.
  TerminalKeyboard(int fd, bool utf8) : DecodingKeyboard(fd >= 0, utf8), fd_(fd) {}

 private:
  double now_ms() override;
  bool wait_for_bytes(double deadline_ms) override;
  std::size_t read_bytes(unsigned char* to, std::size_t room, bool& ended) override;

  int fd_;
  EventWait wait_;
};

}  // namespace velundra
