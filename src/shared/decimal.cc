/*
 * Forms digits backwards in a local buffer, so the length is known before anything reaches the
 * caller's.
 */
#include "shared/decimal.h"

#include <cstring>

namespace velundra {

std::size_t format_unsigned(char* out, std::size_t cap, std::uint32_t v) {
  char digits[kMaxDecimal];
  const char* first = digits_before(digits + kMaxDecimal, v);
  const auto n = static_cast<std::size_t>(digits + kMaxDecimal - first);
  if (n > cap) return 0;
  std::memcpy(out, first, n);
  return n;
}

std::size_t format_signed(char* out, std::size_t cap, std::int32_t v) {
  if (v >= 0) return format_unsigned(out, cap, static_cast<std::uint32_t>(v));
  if (cap < 2) return 0;
  // Unsigned negation keeps the minimum defined: -2147483648 gives 2147483648.
  const std::size_t n = format_unsigned(out + 1, cap - 1, 0u - static_cast<std::uint32_t>(v));
  if (n == 0) return 0;
  // Written last, so a failure leaves out untouched.
  out[0] = '-';
  return n + 1;
}

}  // namespace velundra
