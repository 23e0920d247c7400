// What the search does for a calculation that reached the target.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velundra {

// Room the search keeps for the step texts of the levels above the last:
// three of them and a fourth formed in place, and what report() copies.
inline constexpr std::size_t kStepsSoFarRoom = 112;

// Prints the line of combination number l, clicks and waits for a key; ESC
// prints the running total and ends the program. The line's operation text
// is the first n characters of steps (the steps taken above the last,
// n <= 76, steps holding kStepsSoFarRoom characters) and the last step, the
// operation O (0 sum, 1 difference, 2 product) on a and b. One function per
// operation, so that each forms its step without asking which it is.
template <int O>
void report(const char* steps, std::size_t n, std::int32_t a, std::int32_t b);

extern template void report<0>(const char*, std::size_t, std::int32_t, std::int32_t);
extern template void report<1>(const char*, std::size_t, std::int32_t, std::int32_t);
extern template void report<2>(const char*, std::size_t, std::int32_t, std::int32_t);

}  // namespace velundra
