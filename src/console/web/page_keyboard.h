// Single keys from the page's terminal widget, decoded into PC key codes as
// a POSIX terminal's are: the widget sends what xterm sends. The page's
// input never ends.
#pragma once

#include <cstddef>

#include "console/decoding_keyboard.h"

namespace velundra {

class PageKeyboard final : public DecodingKeyboard {
 public:
  PageKeyboard() : DecodingKeyboard(true, true) {}

 private:
  double now_ms() override;
  bool wait_for_bytes(double deadline_ms) override;
  std::size_t read_bytes(unsigned char* to, std::size_t room, bool& ended) override;
};

}  // namespace velundra
