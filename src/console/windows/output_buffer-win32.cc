// The output buffer of dialogue/output_buffer.h on Windows. Every append is a
// whole piece (a text, a sequence), and a piece that does not fit goes after
// what is queued has been written: a write to the console then never splits
// a character or a sequence.
#include <windows.h>

#include <cstring>
#include <string_view>

#include "console/output_buffer.h"
#include "console/windows/console_modes-win32.h"
#include "console/windows/console_output-win32.h"

namespace velundra {

namespace {

// fd: 1 for standard output, kConsoleScreenFd for the console's screen.
void write_out(int fd, std::string_view bytes, OutputBuffer::FailHandler on_fail) {
  unsigned long error = 0;
  const bool written = fd == kConsoleScreenFd ? write_console_screen(bytes, error)
                                              : write_standard_output(bytes, error);
  if (!written) on_fail(static_cast<int>(error));
}

}  // namespace

void OutputBuffer::append(std::string_view bytes) {
  if (bytes.size() > kCapacity - n_) flush();
  if (bytes.size() > kCapacity) {
    write_out(fd_, bytes, on_fail_);
    return;
  }
  std::memcpy(buf_ + n_, bytes.data(), bytes.size());
  n_ += bytes.size();
}

void OutputBuffer::flush() {
  if (n_ == 0) return;
  const std::size_t n = n_;
  n_ = 0;  // nothing of it is written again, not even by the handler's exit
  write_out(fd_, std::string_view(buf_, n), on_fail_);
}

void fail_standard_output(int error) {
  restore_console();
  // A reader that went away (more, a closed pipe) ends the program quietly.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA) ExitProcess(1);
  char why[256];
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, static_cast<DWORD>(error), 0, why, sizeof why, nullptr);
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  constexpr char kHead[] = "velundra: cannot write standard output: ";
  DWORD written = 0;
  WriteFile(err, kHead, sizeof kHead - 1, &written, nullptr);
  if (n > 0) {
    WriteFile(err, why, n, &written, nullptr);  // the system's text ends its own line
  } else {
    WriteFile(err, "error\r\n", 7, &written, nullptr);
  }
  ExitProcess(1);
}

}  // namespace velundra
