#include "shared/decimal.h"

namespace velundra {

std::size_t format_unsigned(char* out, std::size_t cap, std::uint32_t v) {
  char digits[kMaxDecimal];
  std::size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (n > cap) return 0;
  for (std::size_t k = 0; k < n; ++k) out[k] = digits[n - 1 - k];
  return n;
}

std::size_t format_signed(char* out, std::size_t cap, std::int32_t v) {
  if (v >= 0) return format_unsigned(out, cap, static_cast<std::uint32_t>(v));
  if (cap < 2) return 0;
  const std::size_t n = format_unsigned(out + 1, cap - 1, 0u - static_cast<std::uint32_t>(v));
  if (n == 0) return 0;
  out[0] = '-';
  return n + 1;
}

}  // namespace velundra
