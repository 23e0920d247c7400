// A pipe for tests of the pieces that read or write file descriptors.
#pragma once

#include <unistd.h>

#include <string>

namespace velundra::testing {

class Pipe {
 public:
  Pipe() {
    if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Pipe() {
    close_read();
    close_write();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int read_end() const { return fds_[0]; }
  int write_end() const { return fds_[1]; }
  void close_read() {
    if (fds_[0] >= 0) close(fds_[0]);
    fds_[0] = -1;
  }
  void close_write() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
  }
  void put(const std::string& s) { (void)!write(fds_[1], s.data(), s.size()); }
  // Whatever has been written so far (the write end must be closed).
  std::string drain() {
    std::string s;
    char buf[4096];
    for (ssize_t r; (r = read(fds_[0], buf, sizeof buf)) > 0;)
      s.append(buf, static_cast<std::size_t>(r));
    return s;
  }

 private:
  int fds_[2];
};

}  // namespace velundra::testing
