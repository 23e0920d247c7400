// Turns one event of the Windows console's input into the codes a PC
// keyboard read gives: a character code, or 0 and a scan code for cursor,
// editing and function keys. Pure, with the event's fields copied into a
// plain struct, so that it builds and is tested on every system.
#pragma once

#include <cstdint>

#include "console/keyboard.h"

namespace velundra {

// The kinds of INPUT_RECORD the console delivers.
enum class ConsoleEventKind { kKey, kMouse, kWindowSize, kMenu, kFocus };

// The fields of a KEY_EVENT_RECORD the mapping looks at.
struct ConsoleEvent {
  ConsoleEventKind kind = ConsoleEventKind::kKey;
  bool key_down = false;
  std::uint16_t virtual_key = 0;   // wVirtualKeyCode
  char16_t character = 0;          // uChar.UnicodeChar: one UTF-16 unit, 0 for none
  std::uint32_t control_keys = 0;  // dwControlKeyState
};

// The codes of one press, its bytes left to the keyboard, as the POSIX
// keyboard gives them for the same key: a character up to U+00FF is its own
// code, a later one is '?', Enter is 13, ESC 27; Up, Down, Left, Right, Home,
// End, PgUp, PgDn, Ins, Del and F1 to F12 are 0 and their scan code. Key
// releases, lone Shift, Ctrl, Alt and the lock keys, mouse, size, menu and
// focus events are no key: a count of 0.
KeyPress key_press(const ConsoleEvent& event);

}  // namespace velundra
