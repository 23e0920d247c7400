// Bytes for the number reader from a fixed text, counting how often it is
// asked after the end (a read that should wait for new input asks again).
#pragma once

#include <cstddef>
#include <string>

#include "console/number_reader.h"

namespace velundra::testing {

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string text) : text_(std::move(text)) {}
  int next() override {
    if (pos_ == text_.size()) return kEnd;
    return static_cast<unsigned char>(text_[pos_++]);
  }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

}  // namespace velundra::testing
