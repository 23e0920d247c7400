// The three operations of a step on signed 32-bit values. They wrap modulo
// 2^32 instead of overflowing, so that no input can make them undefined; over
// the puzzle's ranges no value comes near the limits.
#pragma once

#include <cstdint>

namespace velundra {

inline std::int32_t sum32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t sub32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Absolute value of the 32-bit difference a - b.
inline std::int32_t absdiff32(std::int32_t a, std::int32_t b) {
  const std::int32_t d = sub32(a, b);
  return d < 0 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(d)) : d;
}

// The low 32 bits of a * b.
inline std::int32_t prod32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Operation index o: 0 sum, 1 absolute difference, 2 product.
inline std::int32_t apply_op(int o, std::int32_t a, std::int32_t b) {
  return o == 0 ? sum32(a, b) : o == 1 ? absdiff32(a, b) : prod32(a, b);
}

inline constexpr char kOpChar[3] = {'+', '-', '*'};

}  // namespace velundra
