#include "console/windows/stdin_source-win32.h"

#include <windows.h>

namespace velundra {

namespace {

// Ctrl-Z, which ends the input when typed at the console, as Windows' own
// programs take it.
constexpr wchar_t kEndOfInput = 0x1A;

// UTF-16 units of one console read; their UTF-8 fits the byte buffer.
constexpr DWORD kUnits = 1024;

}  // namespace

StdinSource::StdinSource() : handle_(GetStdHandle(STD_INPUT_HANDLE)) {
  DWORD mode = 0;
  console_ =
      handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode) != 0;
}

int StdinSource::next() {
  if (pos_ == n_ && !fill()) return kEnd;
  return buf_[pos_++];
}

bool StdinSource::fill() {
  pos_ = n_ = 0;
  while (!ended_ && n_ == 0) {
    if (console_) {
      if (!read_console_line()) ended_ = true;
      continue;
    }
    DWORD got = 0;
    if (ReadFile(handle_, buf_, sizeof buf_, &got, nullptr) == 0 || got == 0) {
      ended_ = true;  // end of file, a closed pipe, or an input that cannot be read
    }
    n_ = got;
  }
  if (n_ > 0) ++reads_;
  return n_ > 0;
}

bool StdinSource::read_console_line() {
  wchar_t line[kUnits];
  DWORD units = 0;
  for (;;) {
    if (ReadConsoleW(handle_, line, kUnits, &units, nullptr) != 0) break;
    // Ctrl-C breaks the read off while its handler ends the program.
    if (GetLastError() != ERROR_OPERATION_ABORTED) return false;
  }
  if (units == 0) return false;
  bool last = false;
  for (DWORD i = 0; i < units; ++i) {
    if (line[i] == kEndOfInput) {
      units = i;  // what stands before it still counts
      last = true;
      break;
    }
  }
  static_assert(sizeof buf_ / 3 >= kUnits, "a line's UTF-8 fits the buffer");
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, line, static_cast<int>(units), reinterpret_cast<char*>(buf_),
                          sizeof buf_, nullptr, nullptr);
  n_ = bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
  if (last) ended_ = true;
  return !last || n_ > 0;
}

}  // namespace velundra
