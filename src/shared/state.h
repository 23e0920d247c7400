// The handful of variables that the whole run shares: the puzzle, the
// combination counter, the report count and the operation text.
#pragma once

#include <cstdint>

namespace velundra {

inline constexpr int kIslemstrSize = 100;  // 99 characters and the terminator

extern std::int32_t usayi;    // the target
extern std::int32_t sayi[6];  // the six numbers, large number first after entry
// The combination number of the calculation being reported; after a search,
// the number after its last (656,101 after f6 from 1).
extern std::int32_t l;
// Number of reports. Kept in 32 bits: a 16-bit count wraps to negative totals
// after 32,767 reports, and one puzzle alone makes 110,010.
extern std::int32_t l2;
// The decoder's operation text: struret6 ... struret2 append to it and
// reset_state() empties it. The report never reads it: it forms its line
// from the search's own step texts.
extern char islemstr[kIslemstrSize];

// Back to the start-of-run values: all zero, the text empty.
void reset_state();

}  // namespace velundra
