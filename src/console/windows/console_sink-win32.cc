/*
 * Passes an output buffer's bytes to the writer for its target and, when a write fails, the
 * system's error code to the failure handler. Both handlers here put the console's modes back
 * before they end the process, since ExitProcess() does not return.
 */
#include "console/windows/console_sink-win32.h"

#include <windows.h>

#include "console/windows/console_modes-win32.h"
#include "console/windows/console_output-win32.h"

namespace velundra {

ConsoleSink::ConsoleSink(Target target, FailHandler on_fail)
    : OutputSink(on_fail, target == Target::kConsoleScreen || output_is_console()),
      target_(target) {}

void ConsoleSink::write(std::string_view bytes) {
  unsigned long error = 0;
  const bool written = target_ == Target::kConsoleScreen ? write_console_screen(bytes, error)
                                                         : write_standard_output(bytes, error);
  if (!written) fail(static_cast<int>(error));
}

void fail_standard_output(int error) {
  restore_console();
  if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA) ExitProcess(1);
  char why[256];
  // System messages may hold placeholders such as %1; no arguments are passed here, so they have
  // to be left as they are. A code without a text gives n = 0 and the plain word below.
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, static_cast<DWORD>(error), 0, why, sizeof why, nullptr);
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  constexpr char kHead[] = "velundra: cannot write standard output: ";
  DWORD written = 0;
  // Standard error is the last place left to say it: nothing to do if it fails.
  WriteFile(err, kHead, sizeof kHead - 1, &written, nullptr);
  if (n > 0) {
    WriteFile(err, why, n, &written, nullptr);  // the system's text ends its own line
  } else {
    WriteFile(err, "error\r\n", 7, &written, nullptr);
  }
  ExitProcess(1);
}

void fail_console_screen(int) {
  restore_console();
  ExitProcess(1);
}

}  // namespace velundra
