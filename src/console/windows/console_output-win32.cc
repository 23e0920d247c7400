/*
 * Sends UTF-8 text either to a console, converted to UTF-16, or to a file or pipe unchanged, and
 * draws on the console's window by direct calls. ConsoleCalls gathers text in held_ and writes it
 * out before it clears, moves or erases, so the console sees everything in the order it was asked
 * for. Both routes take the screen handle from console_modes-win32.h, so take_console() has to run
 * first; without a screen, drawing does nothing and a screen write counts as done.
 */
#include "console/windows/console_output-win32.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "console/windows/console_modes-win32.h"

namespace velundra {

namespace {

bool write_file(HANDLE h, std::string_view bytes, unsigned long& error) {
  while (!bytes.empty()) {
    // At most 65536 bytes go in one call: 150000 bytes are offered as 65536, 65536 and 18928. The
    // loop advances by what was really written, so a short write resumes where it stopped.
    const DWORD chunk = bytes.size() > 0x10000 ? 0x10000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (WriteFile(h, bytes.data(), chunk, &written, nullptr) == 0) {
      error = GetLastError();
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

// UTF-8 as UTF-16, so that the Turkish letters come out right under any code
// page. A byte that is not UTF-8 becomes U+FFFD.
bool write_console_text(HANDLE h, std::string_view utf8, unsigned long& error) {
  if (utf8.empty()) return true;
  std::wstring text(utf8.size(), L'\0');  // never more units than bytes
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                        text.data(), static_cast<int>(text.size()));
  const wchar_t* p = text.data();
  DWORD left = units > 0 ? static_cast<DWORD>(units) : 0;
  while (left > 0) {
    DWORD written = 0;
    if (WriteConsoleW(h, p, left, &written, nullptr) == 0) {
      error = GetLastError();
      return false;
    }
    p += written;
    left -= written;
  }
  return true;
}

// The screen's sequences as console calls, on the rows of the console's
// window: row 1 is the window's top row.
void clear_window(HANDLE h) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(h, &info) == 0) return;
  const SMALL_RECT w = info.srWindow;
  // Rows are blanked over the buffer's full width, which may exceed the window's. Filling leaves
  // the cursor where it is, so clear() homes it afterwards.
  const auto width = static_cast<DWORD>(info.dwSize.X);
  for (SHORT row = w.Top; row <= w.Bottom; ++row) {
    DWORD done = 0;
    FillConsoleOutputCharacterW(h, L' ', width, COORD{0, row}, &done);
    FillConsoleOutputAttribute(h, info.wAttributes, width, COORD{0, row}, &done);
  }
}

void move_to(HANDLE h, int row, int column) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(h, &info) == 0) return;
  // From 1-based window positions to 0-based buffer cells: with the window's top at 200, row 3 is
  // y = 202. A target beyond the buffer leaves the cursor unmoved.
  const int x = info.srWindow.Left + column - 1;
  const int y = info.srWindow.Top + row - 1;
  if (x >= info.dwSize.X || y >= info.dwSize.Y) return;
  SetConsoleCursorPosition(h, COORD{static_cast<SHORT>(x), static_cast<SHORT>(y)});
}

// Blank from the cursor to the end of its row.
void erase_to_row_end(HANDLE h) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(h, &info) == 0) return;
  const COORD at = info.dwCursorPosition;
  // The cursor's own cell counts: at X 75 of 80, five cells are blanked.
  const auto n = static_cast<DWORD>(info.dwSize.X - at.X);
  DWORD done = 0;
  FillConsoleOutputCharacterW(h, L' ', n, at, &done);
  FillConsoleOutputAttribute(h, info.wAttributes, n, at, &done);
}

}  // namespace

bool write_console_screen(std::string_view bytes, unsigned long& error) {
  const HANDLE h = console_screen();
  if (h == nullptr) return true;
  return write_console_text(h, bytes, error);
}

void ConsoleCalls::clear() {
  flush();
  const HANDLE h = console_screen();
  if (h == nullptr) return;
  clear_window(h);
  move_to(h, 1, 1);
}

void ConsoleCalls::move(int row, int column) {
  flush();
  if (const HANDLE h = console_screen()) move_to(h, row, column);
}

void ConsoleCalls::text(std::string_view characters) {
  // n_ never exceeds the buffer's size, so the subtraction cannot wrap. With 4000 bytes held, 96
  // are free and a 200-byte text flushes first.
  if (characters.size() > sizeof held_ - n_) flush();
  if (characters.size() > sizeof held_) {
    const HANDLE h = console_screen();
    unsigned long error = 0;
    if (h != nullptr && !write_console_text(h, characters, error))
      on_fail_(static_cast<int>(error));
    return;
  }
  std::memcpy(held_ + n_, characters.data(), characters.size());
  n_ += characters.size();
}

void ConsoleCalls::erase_to_end() {
  flush();
  if (const HANDLE h = console_screen()) erase_to_row_end(h);
}

void ConsoleCalls::flush() {
  if (n_ == 0) return;
  const std::string_view held(held_, n_);
  // Emptied before the write, so a flush reached from on_fail_ does not send the same text again.
  n_ = 0;
  const HANDLE h = console_screen();
  unsigned long error = 0;
  if (h != nullptr && !write_console_text(h, held, error)) on_fail_(static_cast<int>(error));
}

bool write_standard_output(std::string_view bytes, unsigned long& error) {
  if (output_is_console()) return write_console_screen(bytes, error);
  return write_file(GetStdHandle(STD_OUTPUT_HANDLE), bytes, error);
}

void ring_console_bell() {
  if (!output_is_console()) return;
  unsigned long ignored = 0;
  write_console_text(static_cast<HANDLE>(console_screen()), "\a", ignored);
}

}  // namespace velundra
