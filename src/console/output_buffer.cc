#include "console/output_buffer.h"

#include <cstring>

namespace velundra {

void OutputBuffer::append(std::string_view bytes) {
  if (bytes.size() <= left()) {  // nearly always: a line, a sequence
    std::memcpy(next_, bytes.data(), bytes.size());
    next_ += bytes.size();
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
    next_ = buf_ + bytes.size();
    return;
  }
  while (!bytes.empty()) {
    if (left() == 0) flush();
    const std::size_t k = bytes.size() < left() ? bytes.size() : left();
    std::memcpy(next_, bytes.data(), k);
    next_ += k;
    bytes.remove_prefix(k);
  }
}

void OutputBuffer::flush() {
  if (empty()) return;
  const auto n = static_cast<std::size_t>(next_ - buf_);
  next_ = buf_;  // nothing of it is written again, not even by a failure path's exit
  sink_.write(std::string_view(buf_, n));
}

}  // namespace velundra
