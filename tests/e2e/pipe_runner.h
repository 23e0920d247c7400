// The real program without a terminal: its own session with no controlling
// terminal, standard input, output and error on pipes, files or devices.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "e2e/pty_harness.h"

namespace velundra::e2e {

enum class Stream {
  kPipe,        // a pipe to or from the test
  kFile,        // a regular file (input written to it first, output read back)
  kDevNull,     // /dev/null
  kDevFull,     // /dev/full: every write fails with ENOSPC
  kClosed,      // not open at all (2>&-)
  kBrokenPipe,  // for output: a pipe whose reader has gone away
};

struct PipeRun {
  std::vector<std::string> arguments;  // the command line after the program's name
  std::string input;
  Stream stdin_kind = Stream::kPipe;
  Stream stdout_kind = Stream::kPipe;
  Stream stderr_kind = Stream::kPipe;  // a pipe, /dev/full or closed
  // Changes to the program's environment, as exec_program takes them.
  std::vector<std::string> environment;
  // The test stops reading standard output and closes the pipe after this
  // many bytes.
  std::optional<std::size_t> close_stdout_after;
  // Standard output is non-blocking, and the test lets the pipe fill up
  // before it starts reading.
  bool nonblocking_stdout = false;
  // Signals the program is started with ignored (trap '' SIG).
  std::vector<int> ignored_signals;
  // The largest file the program may write, in bytes (ulimit -f); 0: no
  // limit set.
  std::size_t file_size_limit = 0;
};

struct PipeResult {
  std::string out;
  std::string err;
  // Nothing when the program was still running when the guard ran out (it is
  // killed then).
  std::optional<ProcessStatus> status;
};

PipeResult run_without_terminal(const PipeRun& run);

}  // namespace velundra::e2e
