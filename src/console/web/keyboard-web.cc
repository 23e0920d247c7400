#include "console/web/keyboard-web.h"

#include "console/web/page_system.h"

namespace velundra {

double PageKeyboard::now_ms() { return page::now_ms(); }

bool PageKeyboard::wait_for_bytes(double deadline_ms) {
  if (deadline_ms == kForever) return page::wait_for_keys(page::kForever);
  // The widget sends a key's bytes in one piece, so the rest of a key is
  // there at once or not at all.
  const double left = deadline_ms - page::now_ms();
  return page::wait_for_keys(left > 0 ? static_cast<int>(left) + 1 : 0);
}

std::size_t PageKeyboard::read_bytes(unsigned char* to, std::size_t room, bool&) {
  return page::take_keys(to, room);
}

}  // namespace velundra
