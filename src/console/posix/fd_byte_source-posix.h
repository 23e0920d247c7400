// Bytes from a file descriptor through read(2), a buffer at a time.
#pragma once

#include <cstddef>

#include "console/number_reader.h"
#include "console/posix/event_wait-posix.h"

namespace velundra {

// While the terminal is taken, a read waits as EventWait does, and hands
// what the wait noticed to the redraw hook, then waits on: a pipe with no
// data yet does not hold a repaint back.
class FdByteSource : public InputSource {
 public:
  explicit FdByteSource(int fd) : fd_(fd) {}
  int next() override;

  // How many reads have brought bytes so far: a terminal in line mode gives a
  // typed line to each.
  unsigned reads() const override { return reads_; }

 private:
  unsigned reads_ = 0;
  int fd_;
  bool ended_ = false;
  EventWait wait_;
  unsigned char buf_[4096];
  std::size_t pos_ = 0;
  std::size_t n_ = 0;
};

}  // namespace velundra
