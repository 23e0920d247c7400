// Decimal text of 32-bit values without stdio, written into bounded buffers.
#pragma once

#include <cstddef>
#include <cstdint>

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

// Writes v in decimal (digits only, no leading zeros) at out, at most cap
// characters, and returns how many were written. A text that does not fit is
// not written at all and 0 is returned.
std::size_t format_unsigned(char* out, std::size_t cap, std::uint32_t v);

// The same for a signed value, with a leading '-' when it is negative.
std::size_t format_signed(char* out, std::size_t cap, std::int32_t v);

}  // namespace velundra
