/*
 * Feeds fixed text to a NumberReader through a ByteSource and checks each read by its result, by
 * the variable it may have changed and by the text it reports as taken. One reader serves a whole
 * case, since what a read leaves behind, such as the byte after the digits, decides what the next
 * one finds. Separate tests cover the end of input, which the reader must remember, and the limit
 * on the taken text.
 */
#include "console/number_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "console/string_source.h"
#include "support/param_name.h"

namespace velundra {
namespace {

using testing::PrintTo;

using testing::StringSource;

// One read: what it found and the variable afterwards (it starts each case at
// 77, so a kept value is visible).
struct Read {
  ReadResult result;
  std::int32_t value;
};

// The reads run in order on one reader and one variable, so a read that finds no number repeats
// the value before it: "12abc" gives 12, then no number with 12 kept, then the end with 12 kept.
struct Case {
  const char* name;
  std::string input;
  std::vector<Read> reads;
};

constexpr auto N = ReadResult::kNumber;
constexpr auto X = ReadResult::kNoNumber;
constexpr auto E = ReadResult::kEnded;
constexpr std::int32_t kMax = 2147483647;
// Written as a subtraction because 2147483648 does not fit in 32 bits, so negating it would start
// from a wider type.
constexpr std::int32_t kMin = -2147483647 - 1;

// Garbage costs the rest of its line but not the next: in "12abc 5\n6\n" the 5 is lost and the 6
// is read. Numbers out of range stop at the nearest limit; 4294967297 is 2^32 + 1 and would come
// out as 1 if it wrapped.
const Case kReaderCases[] = {
    {"plain", "523\n", {{N, 523}}},
    {"blanks and empty lines skipped", " \t\n\n  \r\n42\n", {{N, 42}}},
    {"plus sign", "+5\n", {{N, 5}}},
    {"minus sign", "-17\n", {{N, -17}}},
    {"leading zeros", "007\n", {{N, 7}}},
    {"zero", "0\n", {{N, 0}}},
    {"several on one line", "3 7 1 9 2\n", {{N, 3}, {N, 7}, {N, 1}, {N, 9}, {N, 2}}},
    {"the byte after the digits stays", "12abc\n", {{N, 12}, {X, 12}, {E, 12}}},
    {"a sign right after digits begins the next number", "12-3\n", {{N, 12}, {N, -3}}},
    {"digits then garbage then the next line", "12abc 5\n6\n", {{N, 12}, {X, 12}, {N, 6}}},
    {"garbage drops the rest of its line", "abc 5 6\n8\n", {{X, 77}, {N, 8}}},
    {"garbage on the last line then the end", "abc", {{X, 77}, {E, 77}}},
    {"sign without digit is no number", "+ 5\n9\n", {{X, 77}, {N, 9}}},
    {"sign and line break", "-\n9\n", {{X, 77}, {N, 9}}},
    {"two signs", "+-3\n4\n", {{X, 77}, {N, 4}}},
    {"sign at the very end", "   -", {{E, 77}}},
    {"nothing at all", "", {{E, 77}, {E, 77}}},
    {"only blanks", " \n \n", {{E, 77}}},
    {"end right after the digits", "99", {{N, 99}, {E, 99}}},
    {"largest", "2147483647\n", {{N, kMax}}},
    {"smallest", "-2147483648\n", {{N, kMin}}},
    {"one beyond the largest", "2147483648\n", {{N, kMax}}},
    {"one beyond the smallest", "-2147483649\n", {{N, kMin}}},
    {"many digits read whole", "123456789012345678901234567890 5\n", {{N, kMax}, {N, 5}}},
    {"many digits, negative", "-99999999999999999999\n", {{N, kMin}}},
    {"wrapping digits are not taken mod 2^32", "4294967297\n", {{N, kMax}}},
};

class NumberReaderTest : public ::testing::TestWithParam<Case> {};

TEST_P(NumberReaderTest, ReadsAsScanfLd) {
  const Case& c = GetParam();
  StringSource source(c.input);
  NumberReader reader(source);
  std::int32_t v = 77;
  for (std::size_t k = 0; k < c.reads.size(); ++k) {
    SCOPED_TRACE("read " + std::to_string(k + 1));
    EXPECT_EQ(reader.read(v), c.reads[k].result);
    EXPECT_EQ(v, c.reads[k].value);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, NumberReaderTest, ::testing::ValuesIn(kReaderCases),
                         testing::ParamName());

// Once the input has ended every later read finds that too, without asking
// the source again and again for bytes it cannot have.
TEST(NumberReader, EndStaysEnded) {
  struct CountingSource : ByteSource {
    int asked = 0;
    int next() override {
      ++asked;
      return kEnd;
    }
  } source;
  NumberReader reader(source);
  std::int32_t v = 5;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(reader.read(v), ReadResult::kEnded);
  EXPECT_EQ(v, 5);
  // Three reads but one request: the reader keeps the end it saw first.
  EXPECT_EQ(source.asked, 1);
}

// What each read took, as it is shown after a prompt that no terminal echoed.
TEST(NumberReader, TakenIsTheNumberAsWrittenOrTheLineThrownAway) {
  // The 40 nines must outnumber kTextCapacity, or the cut at the capacity is not tested.
  StringSource source("  +05 -3\n\nabc def\r\n" + std::string(40, '9') + "\n");
  NumberReader reader(source);
  std::int32_t v = 0;
  // The sign and leading zero stay as typed, while blanks before a number are left out. Only the
  // line feed ends a discarded line, so its carriage return is kept.
  const std::vector<std::string> expected = {"+05", "-3", "abc def\r",
                                             std::string(NumberReader::kTextCapacity, '9')};
  for (const std::string& text : expected) {
    reader.read(v);
    EXPECT_EQ(reader.taken(), text);
  }
  EXPECT_EQ(reader.read(v), ReadResult::kEnded);
  // A read that finds only the end clears the text of the read before.
  EXPECT_EQ(reader.taken(), "");
}

}  // namespace
}  // namespace velundra
