// The program's random numbers: a 32-bit linear congruential generator seeded
// from the clock, so that every run draws differently.
#pragma once

#include <cstdint>

namespace velundra {

// Seeds the generator with the low 16 bits of console().clock_seconds().
void randomize();

// Sets the generator's state directly.
void seed_generator(std::uint32_t seed);

// 0 to n - 1 for n from 1 to 32768: the next 15-bit value times n, over 32768.
std::int32_t random(std::int32_t n);

}  // namespace velundra
