// The output buffer of console/output_buffer.h in the page: its bytes go to
// the terminal widget, which takes them in any pieces. append() is the POSIX
// buffer's, until the buffer itself is one for every system.
#include <cerrno>
#include <cstring>

#include "console/output_buffer.h"
#include "console/web/page_system.h"

namespace velundra {

void OutputBuffer::append(std::string_view bytes) {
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
  n_ = 0;
  // The widget is standard output and takes every write; the page has no
  // other screen to write to.
  if (fd_ != 1) on_fail_(EBADF);
  page::write_screen(buf_, n);
}

}  // namespace velundra
