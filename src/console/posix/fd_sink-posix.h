// A file descriptor as an output buffer's sink: write(2) until every byte is
// out, through EINTR and a non-blocking descriptor's EAGAIN. Where a regular
// file runs out of room (a full disk, a quota, a file size limit) it is cut
// back to the end of the last whole line written before the failure path
// runs.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/output_buffer.h"

namespace velundra {

class FdSink final : public OutputSink {
 public:
  // on_fail gets errno. output_terminal: fd is standard output and the
  // terminal, which is written only while the program is in its foreground,
  // and whose EIO means it hung up (isatty() no longer says so by then): the
  // run then ends as fail_terminal() ends it.
  FdSink(int fd, FailHandler on_fail, bool output_terminal = false)
      : OutputSink(on_fail), fd_(fd), output_terminal_(output_terminal) {}
  void write(std::string_view bytes) override;

 private:
  void cut_to_last_line() const;

  int fd_;
  bool output_terminal_;
  std::size_t after_last_line_ = 0;  // bytes written since the last line break
};

// Standard output's failure path: a closed pipe ends the program at once and
// quietly (as SIGPIPE would); any other error is reported on standard error
// and ends it with status 1. Restores the terminal first.
[[noreturn]] void fail_standard_output(int error);

// The failure path of the terminal that shows the entry beside a redirected
// output: the terminal has gone, so the run ends as at a hangup.
[[noreturn]] void fail_terminal(int error);

}  // namespace velundra
