// A console line put together in a fixed buffer before it is written in one
// piece: the program's stand-in for printf with "%ld", "%d" and "%s".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "shared/decimal.h"

namespace velundra {

template <std::size_t Capacity>
class Line {
 public:
  // Text that would not fit is cut; nothing is written past the buffer.
  Line& operator<<(std::string_view text) {
    const std::size_t room = Capacity - n_;
    const std::size_t k = text.size() < room ? text.size() : room;
    std::memcpy(buf_ + n_, text.data(), k);
    n_ += k;
    return *this;
  }
  Line& operator<<(std::int32_t v) {
    n_ += format_signed(buf_ + n_, Capacity - n_, v);
    return *this;
  }
  std::string_view view() const { return {buf_, n_}; }

 private:
  char buf_[Capacity];
  std::size_t n_ = 0;
};

}  // namespace velundra
