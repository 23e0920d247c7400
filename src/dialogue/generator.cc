/*
 * Each draw advances one shared state, so equal seeds repeat the same draws.
 */
#include "dialogue/generator.h"

#include "shared/console.h"

namespace velundra {

namespace {
std::uint32_t state = 0;
}

void randomize() { seed_generator(console().clock_seconds() & 0xFFFFu); }

void seed_generator(std::uint32_t seed) { state = seed; }

std::int32_t random(std::int32_t n) {
  state = state * 22695477u + 1u;  // unsigned: wraps modulo 2^32
  const std::int64_t v = (state >> 16) & 0x7FFFu;
  // Seed 1 makes v 346, and n = 900 then gives 9.
  return static_cast<std::int32_t>(v * n / 32768);
}

}  // namespace velundra
