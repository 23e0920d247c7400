#include "console/windows/keyboard-win32.h"

#include <windows.h>

namespace velundra {

namespace {

// key_event.cc numbers the keys without <windows.h>.
static_assert(VK_MENU == 0x12 && VK_ESCAPE == 0x1B && VK_PRIOR == 0x21 && VK_NEXT == 0x22 &&
              VK_END == 0x23 && VK_HOME == 0x24 && VK_LEFT == 0x25 && VK_UP == 0x26 &&
              VK_RIGHT == 0x27 && VK_DOWN == 0x28 && VK_INSERT == 0x2D && VK_DELETE == 0x2E &&
              VK_F1 == 0x70 && VK_F12 == 0x7B);
static_assert(LEFT_CTRL_PRESSED == 0x0008 && RIGHT_CTRL_PRESSED == 0x0004);

ConsoleEvent event_of(const INPUT_RECORD& r) {
  ConsoleEvent e;
  switch (r.EventType) {
    case KEY_EVENT:
      e.kind = ConsoleEventKind::kKey;
      e.key_down = r.Event.KeyEvent.bKeyDown != 0;
      e.virtual_key = r.Event.KeyEvent.wVirtualKeyCode;
      e.character = static_cast<char16_t>(r.Event.KeyEvent.uChar.UnicodeChar);
      e.control_keys = r.Event.KeyEvent.dwControlKeyState;
      break;
    case MOUSE_EVENT:
      e.kind = ConsoleEventKind::kMouse;
      break;
    case WINDOW_BUFFER_SIZE_EVENT:
      e.kind = ConsoleEventKind::kWindowSize;
      break;
    case MENU_EVENT:
      e.kind = ConsoleEventKind::kMenu;
      break;
    default:
      e.kind = ConsoleEventKind::kFocus;
      break;
  }
  return e;
}

// The character of the event as UTF-8; a surrogate half gives nothing.
std::size_t utf8_of(char16_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c >= 0xD800 && c <= 0xDFFF) return 0;
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  return 3;
}

}  // namespace

KeyPress ConsoleKeyboard::press() const {
  KeyPress key = key_;
  key.bytes = std::string_view(bytes_, length_);
  return key;
}

KeyPress ConsoleKeyboard::next_key() {
  if (repeats_ > 0) {
    --repeats_;
    return press();
  }
  while (live_) {
    INPUT_RECORD r;
    DWORD n = 0;
    if (ReadConsoleInputW(input_, &r, 1, &n) == 0 || n == 0) {
      live_ = false;  // the console went away: keys no longer wait
      break;
    }
    const ConsoleEvent e = event_of(r);
    if (e.kind == ConsoleEventKind::kWindowSize) {
      // The window took a new size: the screen is drawn again at it.
      KeyPress redraw;
      redraw.redraw = true;
      return redraw;
    }
    key_ = key_press(e);
    if (key_.count == 0) continue;
    length_ = key_.codes[0] != 0 && e.character != 0 ? utf8_of(e.character, bytes_) : 0;
    // A key held down may come as one event with a repeat count.
    const WORD count = r.Event.KeyEvent.wRepeatCount;
    if (e.key_down && count > 1) repeats_ = count - 1;
    return press();
  }
  KeyPress ended;
  ended.ended = true;
  return ended;
}

}  // namespace velundra
