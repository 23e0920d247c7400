// What the command line asks of one run: no click, and numbers that answer
// the entry's prompts in order, as if typed ahead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velundra {

struct RunOptions {
  // The target, the five digits and the sixth number.
  static constexpr std::size_t kMaxNumbers = 7;

  bool quiet = false;
  // Each already in its range (0 still draws); the first number_count count.
  std::array<std::int32_t, kMaxNumbers> numbers{};
  std::size_t number_count = 0;
};

}  // namespace velundra
