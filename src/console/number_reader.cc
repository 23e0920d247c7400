/*
 * Parses one number per read() with a single byte of lookahead: peek() fills held_ and take()
 * empties it, so the byte that ends a number stays for the next read.
 */
#include "console/number_reader.h"

#include <cstdint>
#include <limits>

namespace velundra {

namespace {

bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

int NumberReader::peek() {
  if (held_ == kNothing) held_ = source_.next();
  return held_;
}

void NumberReader::take() {
  if (recording_ && held_ >= 0 && held_ != '\n' && taken_length_ < kTextCapacity)
    taken_[taken_length_++] = static_cast<char>(held_);
  held_ = kNothing;
}

void NumberReader::discard_line() {
  for (int c = peek(); c != ByteSource::kEnd; c = peek()) {
    take();
    if (c == '\n') return;
  }
}

ReadResult NumberReader::read(std::int32_t& value) {
  taken_length_ = 0;
  recording_ = false;
  int c = peek();
  while (is_space(c)) {
    take();
    c = peek();
  }
  if (c == ByteSource::kEnd) return ReadResult::kEnded;
  recording_ = true;

  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    take();
    c = peek();
    if (c == ByteSource::kEnd) return ReadResult::kEnded;
  }
  if (!is_digit(c)) {
    // The byte that broke the number is still held: for a sign followed by Enter it is the line
    // break itself, so the line after it is kept.
    discard_line();
    return ReadResult::kNoNumber;
  }

  // Beyond 2^31 the exact value no longer matters: it is out of range.
  constexpr std::int64_t kCap = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  while (is_digit(c)) {
    // Tested before the multiply, so magnitude stops soon after passing 2^31 and cannot overflow:
    // 99999999999 stays at 9999999999 while its last digit is still taken, then clamps to
    // INT32_MAX.
    if (magnitude <= kCap) magnitude = magnitude * 10 + (c - '0');
    take();
    c = peek();
  }
  const std::int64_t v = negative ? -magnitude : magnitude;
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  value = static_cast<std::int32_t>(v < kMin ? kMin : v > kMax ? kMax : v);
  return ReadResult::kNumber;
}

}  // namespace velundra
