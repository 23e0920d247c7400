// Bytes from a file descriptor through read(2), a buffer at a time.
#pragma once

#include <cstddef>

#include "console/number_reader.h"
#include "console/posix/terminal_modes.h"

namespace velundra {

class FdByteSource : public ByteSource {
 public:
  explicit FdByteSource(int fd) : fd_(fd) {}
  int next() override;

  // How many reads have brought bytes so far: a terminal in line mode gives a
  // typed line to each.
  unsigned reads() const { return reads_; }

  // While the terminal is taken, a read that waits also watches event_fd()
  // and calls the hook (from the main flow) for what it notices, then waits
  // on: a pipe with no data yet does not hold a repaint back.
  using EventHook = void (*)(void* context, TerminalEvents events);
  void on_events(EventHook hook, void* context) {
    hook_ = hook;
    context_ = context;
  }

 private:
  // Waits until fd can be read, answering the events on the way.
  void wait_for_data();

  unsigned reads_ = 0;
  int fd_;
  bool ended_ = false;
  EventHook hook_ = nullptr;
  void* context_ = nullptr;
  unsigned char buf_[4096];
  std::size_t pos_ = 0;
  std::size_t n_ = 0;
};

}  // namespace velundra
