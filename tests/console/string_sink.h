// An output sink that keeps what is written, and how it came: for the tests
// of what writes through an output buffer, on every system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/output_buffer.h"

namespace velundra::testing {

class StringSink : public OutputSink {
 public:
  explicit StringSink(bool whole_pieces = false) : OutputSink(nullptr, whole_pieces) {}
  void write(std::string_view bytes) override { writes.emplace_back(bytes); }

  // Everything written so far, in order.
  std::string written() const {
    std::string all;
    for (const std::string& w : writes) all += w;
    return all;
  }

  std::vector<std::string> writes;
};

}  // namespace velundra::testing
