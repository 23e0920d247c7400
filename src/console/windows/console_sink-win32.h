// The console's output as an output buffer's sink: standard output, or the
// console's screen beside a redirected standard output (console_output-win32.h
// writes either). Where the bytes go to the console every append is a whole
// piece (a text, a sequence), so a write there never splits a character or a
// sequence; a file or pipe takes the buffer full.
#pragma once

#include <string_view>

#include "console/output_buffer.h"

namespace velundra {

// Standard output's failure path: a reader that went away (more, a closed
// pipe) ends the program quietly; any other error is reported on standard
// error. Either way with status 1, the console restored first.
[[noreturn]] void fail_standard_output(int error);

// The failure path of the console's screen beside a redirected output: the
// console has gone, so the run ends.
[[noreturn]] void fail_console_screen(int error);

class ConsoleSink final : public OutputSink {
 public:
  enum class Target { kStandardOutput, kConsoleScreen };

  // on_fail gets GetLastError()'s code. Made after take_console(), which
  // finds whether standard output is the console.
  ConsoleSink(Target target, FailHandler on_fail);
  void write(std::string_view bytes) override;

 private:
  Target target_;
};

}  // namespace velundra
