#include "console/windows/console-win32.h"

#include <windows.h>

#include <cstdlib>

#include "console/windows/console_modes-win32.h"
#include "console/windows/console_output-win32.h"
#include "shared/pc_keys.h"

namespace velundra {

namespace {

// The entry's editing keys as the Windows console has them: Backspace erases,
// ESC empties the line, Ctrl-Z and Enter on an empty line end the input.
constexpr EditKeys kEditKeys{.erase = kKeyBackspace,
                             .kill = kKeyEsc,
                             .werase = 0x17,
                             .eof = kKeyCtrlZ,
                             .eof_needs_enter = true};

}  // namespace

StreamFacts WindowsSystem::look_at_streams() {
  take_console();  // before anything else looks at the console
  StreamFacts s;
  s.out_terminal = output_is_console();
  DWORD mode = 0;
  s.in_terminal = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
  s.waits = s.out_terminal && console_input() != nullptr;
  s.typed_entry = s.waits && s.in_terminal;
  s.entry_mirrored = !s.out_terminal && s.in_terminal && console_screen() != nullptr;
  s.edit_keys = kEditKeys;
  console_window_size(s.rows, s.columns);
  s.entry_rows = s.rows;
  s.entry_columns = s.columns;
  return s;
}

WindowsSystem::WindowsSystem()
    : streams_(look_at_streams()),
      out_(ConsoleSink::Target::kStandardOutput, fail_standard_output),
      console_out_(ConsoleSink::Target::kConsoleScreen, fail_console_screen),
      calls_(fail_standard_output),
      console_calls_(fail_console_screen),
      keys_(streams_.waits ? console_input() : nullptr) {
  parts_ = {&streams_, &out_, &console_out_, &stdin_, &keys_, console_window_size};
  if (!screen_takes_sequences()) {
    parts_.screen_output = &calls_;
    parts_.entry_screen_output = &console_calls_;
  }
}

void WindowsSystem::enter_key_mode() { ::velundra::enter_key_mode(); }

void WindowsSystem::tone(int hz, int ms) {
  if (hz > 0) {
    // The console's bell where the system has no speaker tone to give.
    if (Beep(static_cast<DWORD>(hz), static_cast<DWORD>(ms)) == 0) ring_console_bell();
    return;
  }
  Sleep(static_cast<DWORD>(ms));
}

void WindowsSystem::end(int status) {
  restore_console();
  std::exit(status);
}

}  // namespace velundra
