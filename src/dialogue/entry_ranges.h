// The ranges the entry takes its numbers from, at its prompts and on the
// command line alike; 0 in place of a number draws one instead.
#pragma once

#include <cstdint>

namespace velundra {

struct EntryRange {
  std::int32_t least;
  std::int32_t most;
  constexpr bool holds(std::int32_t v) const { return v >= least && v <= most; }
};

inline constexpr EntryRange kTargetRange{100, 999};  // the three-digit target
inline constexpr EntryRange kDigitRange{1, 9};       // each of the five digits
inline constexpr EntryRange kSixthRange{25, 100};    // the sixth, larger number

}  // namespace velundra
