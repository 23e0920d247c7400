// Bytes of standard input for the number reader: lines typed at the console
// in its own line mode, edited and echoed by it, as UTF-8; or the bytes of a
// file or pipe.
#pragma once

#include <cstddef>

#include "console/number_reader.h"

namespace velundra {

class StdinSource : public InputSource {
 public:
  StdinSource();
  int next() override;

  // How many reads have brought bytes so far: the console gives one line a read.
  unsigned reads() const override { return reads_; }

 private:
  bool fill();  // false once the input has ended
  bool read_console_line();

  void* handle_;
  bool console_ = false;  // standard input is the console: it echoes its lines
  bool ended_ = false;
  unsigned reads_ = 0;
  unsigned char buf_[4096];
  std::size_t pos_ = 0;
  std::size_t n_ = 0;
};

}  // namespace velundra
