#include "console/windows/console_modes-win32.h"

#include <windows.h>

#include "console/program_screen.h"
#include "console/terminal_frame.h"

namespace velundra {

namespace {

// The largest window the screen is laid out for; a larger one shows it in
// part.
constexpr int kMaxRows = ProgramScreen::kMaxTerminalRows;
constexpr int kMaxColumns = TerminalFrame::kMaxColumns;

// The console's input as the keyboard reads it, whether or not standard
// input is redirected.
HANDLE input = INVALID_HANDLE_VALUE;
// The console's screen: standard output, or where standard output goes
// elsewhere and the input is typed, the console's own screen buffer.
HANDLE screen = INVALID_HANDLE_VALUE;
DWORD found_input_mode = 0;
DWORD found_screen_mode = 0;
bool have_input = false;
bool have_screen = false;
bool output_on_screen = false;
bool sequences = false;

// SetConsoleMode may take virtual-terminal processing from a console that
// then prints the sequences as text (wine's does). An empty SGR moves no
// cursor where it is understood; elsewhere its cells are blanked again,
// before the run's first clear.
bool console_interprets_sequences(HANDLE h) {
  CONSOLE_SCREEN_BUFFER_INFO before;
  CONSOLE_SCREEN_BUFFER_INFO after;
  if (GetConsoleScreenBufferInfo(h, &before) == 0) return false;
  DWORD written = 0;
  if (WriteConsoleW(h, L"\x1b[m", 3, &written, nullptr) == 0) return false;
  if (GetConsoleScreenBufferInfo(h, &after) == 0) return false;
  const COORD was = before.dwCursorPosition;
  const COORD now = after.dwCursorPosition;
  if (was.X == now.X && was.Y == now.Y) return true;
  DWORD done = 0;
  FillConsoleOutputCharacterW(h, L' ', written, was, &done);
  SetConsoleCursorPosition(h, was);
  return false;
}

// After Ctrl-C or Ctrl-Break the shell's prompt starts a row of its own, as
// a POSIX shell's does after a job it ended: a line break where the cursor
// stands after something on its row (a prompt, a typed line).
void end_the_row() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!have_screen || GetConsoleScreenBufferInfo(screen, &info) == 0) return;
  if (info.dwCursorPosition.X == 0) return;
  DWORD written = 0;
  // Nothing more to do where it cannot be written: the process ends next.
  (void)WriteConsoleW(screen, L"\r\n", 2, &written, nullptr);
}

// Runs on a thread of its own. The modes go back and the default handler then
// ends the process (the system ends it anyway after a close).
BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      restore_console();
      end_the_row();
      break;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      restore_console();
      break;
    default:
      break;
  }
  return FALSE;
}

bool is_console(HANDLE h, DWORD& mode) {
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

}  // namespace

void take_console() {
  screen = GetStdHandle(STD_OUTPUT_HANDLE);
  output_on_screen = is_console(screen, found_screen_mode);
  DWORD mode = 0;
  if (!output_on_screen && is_console(GetStdHandle(STD_INPUT_HANDLE), mode)) {
    screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  have_screen = output_on_screen || is_console(screen, found_screen_mode);
  if (have_screen) {
    // Line breaks go to column 1 of the next row, a full row wraps, as on a
    // terminal; ECMA-48 where the console knows it (Windows 10 on).
    const DWORD base = found_screen_mode | ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT;
    sequences = SetConsoleMode(screen, base | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 &&
                console_interprets_sequences(screen);
    if (!sequences) SetConsoleMode(screen, base);
  }

  input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
  have_input = input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &found_input_mode) != 0;
  if (have_input) {
    // The entry reads whole lines that the console edits and echoes.
    SetConsoleMode(
        input, found_input_mode | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
  }

  if (have_input || have_screen) SetConsoleCtrlHandler(on_console_event, TRUE);
}

bool output_is_console() { return output_on_screen; }
void* console_screen() { return have_screen ? screen : nullptr; }
void* console_input() { return have_input ? input : nullptr; }
bool screen_takes_sequences() { return sequences; }

bool console_window_size(int& rows, int& columns) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!have_screen || GetConsoleScreenBufferInfo(screen, &info) == 0) return false;
  const int height = info.srWindow.Bottom - info.srWindow.Top + 1;
  // The row's width is the buffer's: the console wraps there.
  const int width = info.dwSize.X;
  if (height < 1 || width < 1) return false;
  rows = height < kMaxRows ? height : kMaxRows;
  columns = width < kMaxColumns ? width : kMaxColumns;
  return true;
}

void enter_key_mode() {
  if (!have_input) return;
  DWORD mode = found_input_mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
  SetConsoleMode(input, mode | ENABLE_PROCESSED_INPUT);
}

void restore_console() {
  if (have_input) SetConsoleMode(input, found_input_mode);
  if (have_screen) SetConsoleMode(screen, found_screen_mode);
}

}  // namespace velundra
