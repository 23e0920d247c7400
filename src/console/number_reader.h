// Reads signed decimal numbers from a stream of bytes the way the entry needs
// them: white space skipped, an optional sign directly followed by digits,
// the byte after the digits left for the next read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/redraw.h"
#include "shared/console.h"

namespace velundra {

// Where the bytes come from. next() gives 0 to 255, or kEnd once the input
// has ended (and from then on).
class ByteSource {
 public:
  static constexpr int kEnd = -1;
  virtual ~ByteSource() = default;
  virtual int next() = 0;
};

// Standard input read as it comes (a file, a pipe, a terminal in its own
// line mode). A source whose reads wait as the terminal's keys do calls the
// redraw hook for what its waits notice (redraw.h), and reads on.
class InputSource : public ByteSource {
 public:
  void on_redraw(RedrawHook redraw) { redraw_ = redraw; }
  // How many reads have brought bytes so far: a terminal in line mode gives
  // a typed line to each.
  virtual unsigned reads() const = 0;

 protected:
  RedrawHook redraw_;
};

class NumberReader {
 public:
  explicit NumberReader(ByteSource& source) : source_(source) {}

  // kNumber: value holds the number; digits beyond the 32-bit range give
  // INT32_MAX or INT32_MIN, which lie outside every range the entry asks for.
  // kNoNumber: the input held something that cannot begin a number; the rest
  // of that line is thrown away so the next read waits for new input.
  // kEnded: the input has ended. value is kept unless kNumber.
  ReadResult read(std::int32_t& value);

  // What the last read took after the white space before it: the number as it
  // was written, or the line thrown away without its line break. Cut at
  // kTextCapacity bytes. Shown after a prompt where the terminal echoed none.
  std::string_view taken() const { return {taken_, taken_length_}; }
  static constexpr std::size_t kTextCapacity = 32;

 private:
  int peek();
  void take();
  void discard_line();

  static constexpr int kNothing = -2;
  ByteSource& source_;
  int held_ = kNothing;  // a byte looked at but not yet consumed
  bool recording_ = false;
  char taken_[kTextCapacity];
  std::size_t taken_length_ = 0;
};

}  // namespace velundra
