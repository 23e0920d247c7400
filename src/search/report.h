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
// operation o (0 sum, 1 difference, 2 product) on a and b.
void report(int o, const char* steps, std::size_t n, std::int32_t a, std::int32_t b);

}  // namespace velundra
