// Decimal text of 32-bit values without stdio, written into bounded buffers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velundra {

// A 32-bit value has at most 10 digits, 11 characters with a sign.
inline constexpr std::size_t kMaxDecimal = 11;

// Writes v in decimal (digits only, no leading zeros) at out, at most cap
// characters, and returns how many were written. A text that does not fit is
// not written at all and 0 is returned.
std::size_t format_unsigned(char* out, std::size_t cap, std::uint32_t v);

// The same for a signed value, with a leading '-' when it is negative.
std::size_t format_signed(char* out, std::size_t cap, std::int32_t v);

}  // namespace velundra
