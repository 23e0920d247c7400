/*
 * Pins how integers become decimal text and how a fixed-size line takes them. The format functions
 * are told their room and return 0 when the number needs more, while put_decimal takes no size and
 * returns the end of its digits.
 */
#include "shared/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "shared/line.h"

namespace velundra {
namespace {

TEST(FormatDecimal, WritesDigitsOnly) {
  struct Case {
    std::int64_t v;
    const char* text;
  } const cases[] = {
      {0, "0"},
      {7, "7"},
      {10, "10"},
      {5904900, "5904900"},
      {-1, "-1"},
      {2147483647, "2147483647"},
      {-2147483648LL, "-2147483648"},
  };
  for (const auto& c : cases) {
    char buf[kMaxDecimal];
    const auto n = format_signed(buf, sizeof buf, static_cast<std::int32_t>(c.v));
    EXPECT_EQ(std::string(buf, n), c.text) << c.v;
  }
  char buf[kMaxDecimal];
  const auto n = format_unsigned(buf, sizeof buf, 4294967295u);
  EXPECT_EQ(std::string(buf, n), "4294967295");
}

TEST(FormatDecimal, NeverWritesPastTheGivenRoom) {
  char buf[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(format_unsigned(buf, 3, 1234), 0u);
  // The sign needs room too: -123 is four characters, so three are refused, and the eight x's
  // below show that a refusal writes nothing.
  EXPECT_EQ(format_signed(buf, 3, -123), 0u);
  EXPECT_EQ(format_signed(buf, 1, -1), 0u);
  EXPECT_EQ(std::string(buf, 8), "xxxxxxxx");
  // An exact fit is accepted and gets no terminator: the x after 123 stays.
  EXPECT_EQ(format_unsigned(buf, 3, 123), 3u);
  EXPECT_EQ(std::string(buf, 4), "123x");
}

TEST(PutDecimal, WritesTheDigitsAndStaysInTenCharacters) {
  for (const std::uint32_t v :
       {0u,      7u,       9u,       10u,      99u,       100u,        523u,
        999u,    1000u,    1001u,    9999u,    10000u,    59049u,      100000u,
        999999u, 1000000u, 5904900u, 9999999u, 10000000u, 1234567890u, 4294967295u}) {
    char buf[kMaxDecimal + 4];
    std::memset(buf, 'G', sizeof buf);
    char* const end = put_decimal(buf, v);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(end - buf)), std::to_string(v));
    // Bytes between the returned end and the tenth character are not checked; only those past the
    // tenth must be untouched.
    EXPECT_EQ(std::string(buf + kMaxDecimal - 1, 5), "GGGGG") << v;
  }
}

TEST(Line, CutsWhatDoesNotFit) {
  // The text and 12345 make 6+5=11 characters, one over 10, so the number is dropped whole; room
  // for 12 loses just the last space.
  Line<10> line;
  line << "komb.:" << 12345 << ", ";
  EXPECT_EQ(line.view(), "komb.:, ");  // a number is never cut, only left out
  Line<12> wide;
  wide << "komb.:" << 12345 << ", ";
  EXPECT_EQ(wide.view(), "komb.:12345,");
}

}  // namespace
}  // namespace velundra
