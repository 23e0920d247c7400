#include "console/output_buffer.h"

#include <cstring>

namespace velundra {

void OutputBuffer::append(std::string_view bytes) {
  if (bytes.size() <= kCapacity - n_) {  // nearly always: a line, a sequence
    std::memcpy(buf_ + n_, bytes.data(), bytes.size());
    n_ += bytes.size();
    return;
  }
  append_in_pieces(bytes);
}

void OutputBuffer::append_in_pieces(std::string_view bytes) {
  if (whole_pieces_) {
    flush();
    if (bytes.size() > kCapacity) {
      sink_.write(bytes);
      return;
    }
    std::memcpy(buf_, bytes.data(), bytes.size());
    n_ = bytes.size();
    return;
  }
  while (!bytes.empty()) {
    if (n_ == kCapacity) flush();
    const std::size_t room = kCapacity - n_;
    const std::size_t k = bytes.size() < room ? bytes.size() : room;
    std::memcpy(buf_ + n_, bytes.data(), k);
    n_ += k;
    bytes.remove_prefix(k);
  }
}

void OutputBuffer::flush() {
  if (n_ == 0) return;
  const std::size_t n = n_;
  n_ = 0;  // nothing of it is written again, not even by a failure path's exit
  sink_.write(std::string_view(buf_, n));
}

}  // namespace velundra
