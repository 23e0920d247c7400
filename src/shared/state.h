// What one run's search shares with the entry before it and the total after
// it: the puzzle, the combination counter and the report count. The program
// keeps one for its run and passes it down.
#pragma once

#include <cstdint>

namespace velundra {

struct SearchContext {
  std::int32_t usayi = 0;                     // the target
  std::int32_t sayi[6] = {0, 0, 0, 0, 0, 0};  // the six numbers, large number first after entry
  // The combination counter: at a test, and at its report, that
  // calculation's combination number; after a search, the number after its
  // last (656,101 after f6 from 1).
  std::int32_t l = 0;
  // Number of reports. Kept in 32 bits: a 16-bit count wraps to negative
  // totals after 32,767 reports, and one puzzle alone makes 110,010.
  std::int32_t l2 = 0;
};

}  // namespace velundra
