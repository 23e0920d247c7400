// How a run under the pseudo-terminal ended, checked alike in every test:
// the program ended, with status 0, and left the terminal's modes as it found
// them. A failure names the line of the test that asked, says what was seen
// and carries the screen.
#pragma once

#include <optional>
#include <string_view>
#if __has_include(<source_location>)
#include <source_location>
#endif

#include "e2e/pty_harness.h"

namespace velundra::e2e {

// The line of the test that asked for a check. std::source_location where
// the C++ library has it; libc++ before 16 (Debian 12's) has not, and there
// the compilers' builtins that it is made of give the same file and line.
#if defined(__cpp_lib_source_location)
using CallSite = std::source_location;
#else
class CallSite {
 public:
  static constexpr CallSite current(const char* file = __builtin_FILE(),
                                    unsigned line = __builtin_LINE()) {
    return CallSite(file, line);
  }
  constexpr const char* file_name() const { return file_; }
  constexpr unsigned line() const { return line_; }

 private:
  constexpr CallSite(const char* file, unsigned line) : file_(file), line_(line) {}
  const char* file_;
  unsigned line_;
};
#endif

// Waits for the program to end and expects status 0. A program still
// running when the guard runs out fails with `why` and the screen, and the
// status is not looked at.
void expect_clean_exit(PtySession& session, std::string_view why = {},
                       CallSite where = CallSite::current());
// The same for a status already waited for; nothing: still running.
void expect_clean_exit(const std::optional<ProcessStatus>& status, const PtySession& session,
                       std::string_view why = {}, CallSite where = CallSite::current());

// The terminal's modes are the ones the program found; otherwise the fields
// that differ, `why` and the screen.
void expect_modes_as_found(const PtySession& session, std::string_view why = {},
                           CallSite where = CallSite::current());

}  // namespace velundra::e2e
