// The console's keyboard over the console's own input: events written into
// it come back as the keys and redraws the console of a run gets.
#include <gtest/gtest.h>
#include <windows.h>

#include "console/windows/keyboard-win32.h"

namespace velundra {
namespace {

INPUT_RECORD key_down(wchar_t c, WORD virtual_key) {
  INPUT_RECORD r{};
  r.EventType = KEY_EVENT;
  r.Event.KeyEvent.bKeyDown = TRUE;
  r.Event.KeyEvent.wRepeatCount = 1;
  r.Event.KeyEvent.wVirtualKeyCode = virtual_key;
  r.Event.KeyEvent.uChar.UnicodeChar = c;
  return r;
}

INPUT_RECORD window_size(SHORT columns, SHORT rows) {
  INPUT_RECORD r{};
  r.EventType = WINDOW_BUFFER_SIZE_EVENT;
  r.Event.WindowBufferSizeEvent.dwSize = COORD{columns, rows};
  return r;
}

// A window-size event between two keys is a redraw in its place: the window
// took a new size and the screen must be drawn again at it.
TEST(ConsoleKeyboard, AWindowSizeEventIsARedraw) {
  const HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(input, INVALID_HANDLE_VALUE) << "no console: it runs at a terminal (CTest starts it "
                                            "under script(1))";
  FlushConsoleInputBuffer(input);
  const INPUT_RECORD events[] = {key_down(L'5', 0x35), window_size(40, 25), key_down(L'2', 0x32)};
  DWORD written = 0;
  ASSERT_NE(WriteConsoleInputW(input, events, 3, &written), 0);
  ASSERT_EQ(written, 3U);
  ConsoleKeyboard keys(input);
  KeyPress k = keys.next_key();
  EXPECT_FALSE(k.redraw);
  EXPECT_EQ(k.codes[0], '5');
  k = keys.next_key();
  EXPECT_TRUE(k.redraw);
  EXPECT_EQ(k.count, 0) << "no key";
  k = keys.next_key();
  EXPECT_FALSE(k.redraw);
  EXPECT_EQ(k.codes[0], '2');
  CloseHandle(input);
}

}  // namespace
}  // namespace velundra
