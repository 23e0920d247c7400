// The forms of the block filter, as block_filter.cc chooses among them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "search/block_filter.h"
#include "shared/pairs.h"

// The wider forms need GCC or Clang on x86, which compile one function for
// AVX2 or AVX-512 while the rest of the program stays on the baseline target.
#if !defined(VELUNDRA_BASELINE_FILTER) && (defined(__x86_64__) || defined(__i386__)) && \
    (defined(__GNUC__) || defined(__clang__))
#define VELUNDRA_WIDE_FILTER 1
#else
#define VELUNDRA_WIDE_FILTER 0
#endif

namespace velundra {

// Pair p of a list of four and the two positions it leaves untouched, in
// their order: the vector forms take the pairs one at a time.
struct PairAndRest {
  int i, j, u, w;
};

inline constexpr auto kPairsAndRests = [] {
  std::array<PairAndRest, pair_count(4)> table{};
  for (std::size_t p = 0; p < table.size(); ++p) {
    const PositionPair pair = kPairs<4>[p];
    const auto rest = untouched<4>(pair);
    table[p] = {pair.i, pair.j, rest[0], rest[1]};
  }
  return table;
}();

void level3_hits_baseline(const ListsOfFour& lists, int count, std::int32_t target,
                          std::uint32_t (&hits)[kListsOfFour]);

#if VELUNDRA_WIDE_FILTER
// Only for a processor with AVX2.
void level3_hits_wide(const ListsOfFour& lists, int count, std::int32_t target,
                      std::uint32_t (&hits)[kListsOfFour]);
// Only for a processor with AVX-512 (F, BW, DQ, VL).
void level3_hits_widest(const ListsOfFour& lists, int count, std::int32_t target,
                        std::uint32_t (&hits)[kListsOfFour]);
#endif

}  // namespace velundra
