// The bytes of whole runs of reports, pinned: these say that not one byte of
// any report has moved, and that every line is the one the tests' decoder
// gives for its number.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "search/search.h"
#include "shared/state.h"
#include "support/decoder.h"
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

struct PinnedRun {
  std::array<std::int32_t, 6> six;
  std::int32_t target;
  std::int32_t reports;
  std::size_t bytes;
  std::uint64_t checksum;
};

const PinnedRun kRuns[] = {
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

// Everything the search writes for the run, through a console that clicks
// and waits after each line, and through one that answers at once (as a run
// without a terminal does).
template <typename Check>
void search_run(const PinnedRun& r, Check check) {
  const auto search = [&r] {
    SearchContext run;
    run.usayi = r.target;
    for (int k = 0; k < 6; ++k) run.sayi[k] = r.six[k];
    run.l = 1;
    f6(run, run.sayi[0], run.sayi[1], run.sayi[2], run.sayi[3], run.sayi[4], run.sayi[5]);
    EXPECT_EQ(run.l2, r.reports) << r.target;
    EXPECT_EQ(run.l, 656101) << r.target;
  };
  {
    SCOPED_TRACE("line by line");
    testing::ConsoleScope console;
    search();
    check(console->out);
  }
  {
    SCOPED_TRACE("answered at once");
    testing::AtOnceScope console;
    search();
    check(console->text());
  }
}

TEST(ReportBytes, WholeRunsAreUnchanged) {
  for (const PinnedRun& r : kRuns) {
    search_run(r, [&r](const std::string& out) {
      EXPECT_EQ(out.size(), r.bytes) << r.target;
      EXPECT_EQ(fnv1a(out), r.checksum) << r.target;
    });
  }
}

TEST(ReportBytes, EveryLineIsItsNumberDecoded) {
  for (const PinnedRun& r : kRuns) {
    search_run(r, [&r](const std::string& out) {
      constexpr std::string_view kHead = "komb.:";
      constexpr char kOps[] = "+-*";
      std::string_view rest = out;
      std::int32_t lines = 0;
      while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        ASSERT_NE(end, std::string_view::npos) << "a line without its line break";
        const std::string line(rest.substr(0, end + 1));
        rest.remove_prefix(end + 1);
        ++lines;
        ASSERT_EQ(line.compare(0, kHead.size(), kHead), 0) << line;
        const long number = std::strtol(line.c_str() + kHead.size(), nullptr, 10);
        ASSERT_GE(number, 1) << line;
        islemstr[0] = '\0';
        struret6(static_cast<std::int32_t>(number), r.six[0], r.six[1], r.six[2], r.six[3],
                 r.six[4], r.six[5]);
        std::string expected(kHead);
        expected += std::to_string(number);
        expected += ", (";
        expected += kOps[(number - 1) % 3];  // the last step's operation
        expected += ")islem: ";
        expected += islemstr;
        expected += '\n';
        islemstr[0] = '\0';
        ASSERT_EQ(line, expected) << r.target;
      }
      EXPECT_EQ(lines, r.reports) << r.target;
    });
  }
}

}  // namespace
}  // namespace velundra
