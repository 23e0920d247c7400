// The bytes of whole runs of reports, pinned: the report line is formed for
// speed, and these say that not one byte of any report has moved.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "search/search.h"
#include "shared/state.h"
#include "support/fake_console.h"

namespace velundra {
namespace {

// FNV-1a over 64 bits: enough to tell any changed byte, and simple to redo.
std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

TEST(ReportBytes, WholeRunsAreUnchanged) {
  struct Case {
    std::array<std::int32_t, 6> six;
    std::int32_t target;
    std::int32_t reports;
    std::size_t bytes;
    std::uint64_t checksum;
  } const cases[] = {
      // 110,010 reports: every report line of the largest run there is.
      {{100, 1, 1, 1, 1, 1}, 100, 110010, 7171985, 0x1e7d13b7c9a32e87ull},
      {{75, 7, 2, 9, 4, 3}, 523, 188, 12588, 0xdce692d3443acc18ull},
      // The longest operation text, 56 characters, among these.
      {{100, 2, 5, 1, 1, 9}, 992, 561, 40028, 0x9ae11855ea346a38ull},
      // Values the entry refuses, so that no report of the program looks like
      // these: ten-digit values and steps cut to their buffer. The target is
      // the product of all six, low 32 bits.
      {{1200, 1100, 999, 1000, 1111, 1031}, 1814836736, 2700, 316080, 0x5f40e0d1b57e3d16ull},
  };
  for (const auto& c : cases) {
    testing::ConsoleScope console;
    usayi = c.target;
    for (int k = 0; k < 6; ++k) sayi[k] = c.six[k];
    l = 1;
    f6(sayi[0], sayi[1], sayi[2], sayi[3], sayi[4], sayi[5]);
    EXPECT_EQ(l2, c.reports) << c.target;
    EXPECT_EQ(console->out.size(), c.bytes) << c.target;
    EXPECT_EQ(fnv1a(console->out), c.checksum) << c.target;
  }
}

}  // namespace
}  // namespace velundra
