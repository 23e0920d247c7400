// Decimal text of 32-bit values without stdio, written into bounded buffers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velundra {

// A 32-bit value has at most 10 digits, 11 characters with a sign.
inline constexpr std::size_t kMaxDecimal = 11;

// "00" to "99": two digits per division.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of v so that they end just before `end`, and
// gives the first of them. The caller provides room for 10 digits.
inline char* digits_before(char* end, std::uint32_t v) {
  while (v >= 100) {
    const std::size_t two = 2 * static_cast<std::size_t>(v % 100);
    v /= 100;
    end -= 2;
    end[0] = kDigitPairs[two];
    end[1] = kDigitPairs[two + 1];
  }
  if (v >= 10) {
    const std::size_t two = 2 * static_cast<std::size_t>(v);
    end -= 2;
    end[0] = kDigitPairs[two];
    end[1] = kDigitPairs[two + 1];
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

// "0" to "999" and "000" to "999", each with its length in the fourth
// character: up to three digits at a time in one copy of four characters.
struct DecimalChunk {
  char text[4];
};

inline constexpr auto kDecimalChunks = [] {
  std::array<DecimalChunk, 1000> chunks{};
  for (std::size_t v = 0; v < chunks.size(); ++v) {
    const std::size_t n = v < 10 ? 1 : v < 100 ? 2 : 3;
    for (std::size_t k = 0, d = v; k < n; ++k, d /= 10)
      chunks[v].text[n - 1 - k] = "0123456789"[d % 10];
    chunks[v].text[3] = static_cast<char>(n);
  }
  return chunks;
}();

inline constexpr auto kPaddedDecimalChunks = [] {
  std::array<DecimalChunk, 1000> chunks{};
  for (std::size_t v = 0; v < chunks.size(); ++v)
    for (std::size_t k = 0, d = v; k < 3; ++k, d /= 10)
      chunks[v].text[2 - k] = "0123456789"[d % 10];
  for (auto& c : chunks) c.text[3] = 3;
  return chunks;
}();

// The digits of v < 1000 at p, and their end: one copy of four characters,
// so p has room for four and what stands after the digits is overwritten.
[[gnu::always_inline]] inline char* put_small_decimal(char* p, std::uint32_t v) {
  const DecimalChunk& c = kDecimalChunks[v];
  std::memcpy(p, c.text, 4);
  return p + c.text[3];
}

// Writes the decimal digits of v at p and gives the end of them. p has room
// for kMaxDecimal - 1 characters, and what stands after the digits within
// them may be overwritten: numbers below a million, those of a calculation,
// are written in chunks of four characters straight from the tables.
[[gnu::always_inline]] inline char* put_decimal(char* p, std::uint32_t v) {
  if (v < 1000) [[likely]]
    return put_small_decimal(p, v);
  if (v < 1000000) [[likely]] {
    const std::uint32_t high = v / 1000;
    p = put_small_decimal(p, high);
    std::memcpy(p, kPaddedDecimalChunks[v - 1000 * high].text, 4);
    return p + 3;
  }
  std::size_t n = 7;
  for (std::uint32_t rest = v / 10000000; rest != 0; rest /= 10) ++n;
  digits_before(p + n, v);
  return p + n;
}

// Writes v in decimal (digits only, no leading zeros) at out, at most cap
// characters, and returns how many were written. A text that does not fit is
// not written at all and 0 is returned.
std::size_t format_unsigned(char* out, std::size_t cap, std::uint32_t v);

// The same for a signed value, with a leading '-' when it is negative.
std::size_t format_signed(char* out, std::size_t cap, std::int32_t v);

}  // namespace velundra
