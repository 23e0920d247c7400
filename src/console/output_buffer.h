// Output gathered in one fixed buffer and handed to the system in large
// pieces: a run without waits makes few writes however many lines it prints.
// The buffer is the same on every system; where its bytes go, and what a
// failed write does, is the system's sink.
#pragma once

#include <cstddef>
#include <string_view>

namespace velundra {

// Where a buffer's bytes go: standard output, or the terminal the entry is
// typed at.
class OutputSink {
 public:
  // A system's failure path: called with the system's error code (errno,
  // GetLastError()) when a write fails for good; must not return.
  using FailHandler = void (*)(int error);

  // whole_pieces: a write must take whole pieces (a text, a sequence) so that
  // it never splits a character or a sequence; a piece that does not fit then
  // goes after what is queued. The Windows console needs that: each write to
  // it is turned into UTF-16. Otherwise the buffer is filled to the brim.
  explicit OutputSink(FailHandler on_fail = nullptr, bool whole_pieces = false)
      : on_fail_(on_fail), whole_pieces_(whole_pieces) {}
  // Writes all of bytes, or ends the program by the failure path: it never
  // returns having written less.
  virtual void write(std::string_view bytes) = 0;
  bool keeps_pieces_whole() const { return whole_pieces_; }

 protected:
  ~OutputSink() = default;  // never deleted through the interface
  void fail(int error) const { on_fail_(error); }

 private:
  FailHandler on_fail_;
  bool whole_pieces_;
};

class OutputBuffer {
 public:
  explicit OutputBuffer(OutputSink& sink) : sink_(sink), whole_pieces_(sink.keeps_pieces_whole()) {}
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // Queues bytes, writing the buffer out whenever it fills.
  void append(std::string_view bytes);
  // Room for n <= kCapacity bytes written in place, at the end of what is
  // queued (which is written out first where it would not fit); commit then
  // queues what was written there, up to `end`, which lies within the n.
  // One check per piece: the writer keeps within the room it asked for.
  char* room(std::size_t n) {
    if (left() < n) [[unlikely]]
      flush();
    return next_;
  }
  void commit(char* end) { next_ = end; }
  // Whether room(n) has the room without writing the buffer out first.
  bool has_room(std::size_t n) const { return left() >= n; }
  // Writes out everything queued.
  void flush();
  bool empty() const { return next_ == buf_; }

  // Large enough that a run of a hundred thousand reports makes about a
  // hundred writes, small enough to stay in the cache it is written from.
  static constexpr std::size_t kCapacity = 65536;

 private:
  std::size_t left() const { return static_cast<std::size_t>(buf_ + kCapacity - next_); }
  void append_in_pieces(std::string_view bytes);

  OutputSink& sink_;
  const bool whole_pieces_;
  char buf_[kCapacity];
  char* next_ = buf_;  // the end of what is queued
};

}  // namespace velundra
