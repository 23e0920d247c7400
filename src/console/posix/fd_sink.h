// A file descriptor as an output buffer's sink: write(2) until every byte is
// out, through EINTR and a non-blocking descriptor's EAGAIN.
#pragma once

#include <string_view>

#include "console/output_buffer.h"

namespace velundra {

class FdSink final : public OutputSink {
 public:
  // on_fail gets errno.
  FdSink(int fd, FailHandler on_fail) : OutputSink(on_fail), fd_(fd) {}
  void write(std::string_view bytes) override;

 private:
  int fd_;
};

// Standard output's failure path: a closed pipe or a hung-up terminal ends
// the program at once and quietly (as SIGPIPE would); any other error is
// reported on standard error and ends it with status 1. Restores the terminal
// first.
[[noreturn]] void fail_standard_output(int error);

// The failure path of the terminal that shows the entry beside a redirected
// output: the terminal has gone, so the run ends as at a hangup.
[[noreturn]] void fail_terminal(int error);

}  // namespace velundra
