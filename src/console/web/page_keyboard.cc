#include "console/web/page_keyboard.h"

#include "console/web/page_bridge.h"

namespace velundra {

double PageKeyboard::now_ms() { return page::now_ms(); }

bool PageKeyboard::wait_for_bytes(double deadline_ms) {
  for (;;) {
    int timeout = page::kForever;
    if (deadline_ms != kForever) {
      // The widget sends a key's bytes in one piece, so the rest of a key is
      // there at once or not at all.
      const double left = deadline_ms - page::now_ms();
      timeout = left > 0 ? static_cast<int>(left) + 1 : 0;
    }
    const bool keys = page::wait_for_keys(timeout);
    const bool resized = page::take_resize();
    if (resized && hook_ != nullptr) hook_(context_);
    if (keys) return true;
    if (!resized) return false;  // the time is up
  }
}

std::size_t PageKeyboard::read_bytes(unsigned char* to, std::size_t room, bool&) {
  return page::take_keys(to, room);
}

}  // namespace velundra
