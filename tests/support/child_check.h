// A check in a forked child that says what failed: the child writes its
// finding into a pipe and ends with status 1, and the parent reads it for its
// failure message, instead of a number to look up.
//
//   ChildReport report;                     // before fork
//   ... in the child: report.in_child(); child_check(ok, "what must hold");
//   ... in the parent: EXPECT_EQ(WEXITSTATUS(status), 0) << report.read();
#pragma once

#include <unistd.h>

#include <cstring>
#include <string>

namespace velundra::testing {

// The report pipe of the child this process is, once ChildReport::in_child()
// has set it.
inline int child_report_fd = -1;

// Ends the child with status 1 after reporting `what` (what should have held).
[[noreturn]] inline void child_fails(const char* what) {
  if (child_report_fd >= 0) {
    const std::string line = std::string("in the child: not ") + what;
    // The status still tells the parent where the report cannot.
    (void)!::write(child_report_fd, line.data(), line.size());
  }
  _exit(1);
}

inline void child_check(bool holds, const char* what) {
  if (!holds) child_fails(what);
}

class ChildReport {
 public:
  ChildReport() {
    if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~ChildReport() {
    for (const int fd : fds_)
      if (fd >= 0) close(fd);
  }
  ChildReport(const ChildReport&) = delete;
  ChildReport& operator=(const ChildReport&) = delete;

  // In the child, right after fork.
  void in_child() {
    if (fds_[0] >= 0) close(fds_[0]);
    fds_[0] = -1;
    child_report_fd = fds_[1];
  }

  // In the parent, once the child has ended: what it reported, "" for
  // nothing.
  std::string read() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
    std::string all;
    char buf[256];
    ssize_t n = 0;
    while (fds_[0] >= 0 && (n = ::read(fds_[0], buf, sizeof buf)) > 0)
      all.append(buf, static_cast<std::size_t>(n));
    return all;
  }

 private:
  int fds_[2] = {-1, -1};
};

}  // namespace velundra::testing
