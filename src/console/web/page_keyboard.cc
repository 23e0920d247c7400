#include "console/web/page_keyboard.h"

#include "console/web/page_bridge.h"

namespace velundra {

double PageKeyboard::now_ms() { return page::now_ms(); }

bool PageKeyboard::wait_for_bytes(double deadline_ms) {
  if (deadline_ms == kForever) {
    // A new size ends a wait for ever, to be drawn before the next key.
    if (redraw_noticed_) return false;
    const bool keys = page::wait_for_keys(page::kForever);
    if (page::take_resize()) redraw_noticed_ = true;
    return keys;
  }
  // Within a key's ESC wait a new size waits for the key to be whole. The
  // widget sends a key's bytes in one piece, so the rest of a key is there
  // at once or not at all.
  for (;;) {
    const double left = deadline_ms - page::now_ms();
    const bool keys = page::wait_for_keys(left > 0 ? static_cast<int>(left) + 1 : 0);
    const bool resized = page::take_resize();
    if (resized) redraw_noticed_ = true;
    if (keys || !resized) return keys;
  }
}

std::size_t PageKeyboard::read_bytes(unsigned char* to, std::size_t room, bool&) {
  return page::take_keys(to, room);
}

}  // namespace velundra
