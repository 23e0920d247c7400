// Bytes of standard input for the number reader: typed lines from the
// console, edited and echoed by it, as UTF-8; or the bytes of a file or pipe.
#pragma once

#include <cstddef>

#include "dialogue/number_reader.h"

namespace velundra {

class StdinSource : public ByteSource {
 public:
  StdinSource();
  int next() override;

  // Standard input is the console: its lines are echoed, their Enter included.
  bool is_console() const { return console_; }

 private:
  bool fill();  // false once the input has ended
  bool read_console_line();

  void* handle_;
  bool console_ = false;
  bool ended_ = false;
  unsigned char buf_[4096];
  std::size_t pos_ = 0;
  std::size_t n_ = 0;
};

}  // namespace velundra
