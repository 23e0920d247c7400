// Standard output gathered in one fixed buffer and written out in large
// pieces: a run without waits makes few write() calls however many lines it
// prints.
#pragma once

#include <cstddef>
#include <string_view>

namespace velundra {

class OutputBuffer {
 public:
  // Called with errno when a write fails for good; must not return.
  using FailHandler = void (*)(int error);

  OutputBuffer(int fd, FailHandler on_fail) : fd_(fd), on_fail_(on_fail) {}
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // Queues bytes, writing the buffer out whenever it fills.
  void append(std::string_view bytes);
  // Room for n <= kCapacity bytes written in place, at the end of what is
  // queued (which is written out first where it would not fit); commit then
  // queues the first n of them.
  char* room(std::size_t n) {
    if (kCapacity - n_ < n) flush();
    return buf_ + n_;
  }
  void commit(std::size_t n) { n_ += n < kCapacity - n_ ? n : kCapacity - n_; }
  // Writes out everything queued.
  void flush();
  bool empty() const { return n_ == 0; }

  // Large enough that a run of a hundred thousand reports makes about a
  // hundred writes, small enough to stay in the cache it is written from.
  static constexpr std::size_t kCapacity = 65536;

 private:
  int fd_;
  FailHandler on_fail_;
  char buf_[kCapacity];
  std::size_t n_ = 0;
};

// The program's handler: a closed pipe or a hung-up terminal ends the program
// at once and quietly (as SIGPIPE would); any other error is reported on
// standard error and ends it with status 1. Restores the terminal first.
[[noreturn]] void fail_standard_output(int error);

}  // namespace velundra
