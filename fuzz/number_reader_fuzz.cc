// The number reader against a plain model of what a read must do, over any
// bytes as standard input: a number where strtol sees one, the rest of a
// line thrown away where no number can begin, the end of input for good.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "console/number_reader.h"
#include "fuzz_check.h"

namespace {

using velundra::ByteSource;
using velundra::NumberReader;
using velundra::ReadResult;

// The fuzz input as standard input; counts how far the reader has pulled.
class MemorySource : public ByteSource {
 public:
  MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  int next() override {
    if (pos_ == size_) return kEnd;
    return data_[pos_++];
  }
  std::size_t pulled() const { return pos_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool is_digit(int c) { return c >= '0' && c <= '9'; }

struct Expected {
  ReadResult result;
  std::int32_t value = 0;  // for kNumber
  std::size_t next = 0;    // where the following read starts
};

// One read, written as directly as possible from the reading rules.
Expected model_read(const std::uint8_t* d, std::size_t n, std::size_t pos) {
  while (pos < n && is_space(d[pos])) ++pos;
  if (pos == n) return {ReadResult::kEnded, 0, n};
  const std::size_t start = pos;
  if (d[pos] == '+' || d[pos] == '-') {
    ++pos;
    if (pos == n) return {ReadResult::kEnded, 0, n};
  }
  if (!is_digit(d[pos])) {
    while (pos < n && d[pos] != '\n') ++pos;
    return {ReadResult::kNoNumber, 0, pos < n ? pos + 1 : n};
  }
  while (pos < n && is_digit(d[pos])) ++pos;

  const std::string token(reinterpret_cast<const char*>(d + start), pos - start);
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(token.c_str(), &end, 10);
  FUZZ_CHECK(end == token.c_str() + token.size());  // the model's own token is whole
  const bool fits = errno != ERANGE && v >= std::numeric_limits<std::int32_t>::min() &&
                    v <= std::numeric_limits<std::int32_t>::max();
  std::int32_t value;
  if (fits) {
    value = static_cast<std::int32_t>(v);
  } else {
    // Too many digits: the reader gives the bound on the number's side,
    // which lies outside every range the entry asks for.
    value = token[0] == '-' ? std::numeric_limits<std::int32_t>::min()
                            : std::numeric_limits<std::int32_t>::max();
  }
  return {ReadResult::kNumber, value, pos};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemorySource source(data, size);
  NumberReader reader(source);

  std::size_t pos = 0;
  std::size_t reads = 0;
  for (;;) {
    // Every read short of the end takes at least one byte, so the end comes
    // within size + 1 reads.
    FUZZ_CHECK(reads <= size);
    ++reads;
    const std::int32_t sentinel = static_cast<std::int32_t>(0x5A5A5A5Au ^ reads);
    std::int32_t value = sentinel;
    const ReadResult got = reader.read(value);
    const Expected want = model_read(data, size, pos);

    FUZZ_CHECK(got == want.result);
    switch (got) {
      case ReadResult::kNumber:
        FUZZ_CHECK(value == want.value);
        // The byte after the digits may be held for the next read; nothing
        // beyond it has been taken.
        FUZZ_CHECK(source.pulled() >= want.next && source.pulled() <= want.next + 1);
        break;
      case ReadResult::kNoNumber:
        FUZZ_CHECK(value == sentinel);
        // The line is gone up to its '\n' and not a byte further: reading on
        // would wait for the user's next line before the prompt shows.
        FUZZ_CHECK(source.pulled() == want.next);
        break;
      case ReadResult::kEnded:
        FUZZ_CHECK(value == sentinel);
        FUZZ_CHECK(source.pulled() == size);
        break;
    }
    pos = want.next;
    if (got == ReadResult::kEnded) break;
  }

  // Ended stays ended.
  for (int k = 0; k < 3; ++k) {
    std::int32_t value = -7;
    FUZZ_CHECK(reader.read(value) == ReadResult::kEnded);
    FUZZ_CHECK(value == -7);
  }
  return 0;
}
