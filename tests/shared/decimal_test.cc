#include "shared/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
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
  EXPECT_EQ(format_signed(buf, 3, -123), 0u);
  EXPECT_EQ(format_signed(buf, 1, -1), 0u);
  EXPECT_EQ(std::string(buf, 8), "xxxxxxxx");
  EXPECT_EQ(format_unsigned(buf, 3, 123), 3u);
  EXPECT_EQ(std::string(buf, 4), "123x");
}

TEST(Line, CutsWhatDoesNotFit) {
  Line<10> line;
  line << "komb.:" << 12345 << ", ";
  EXPECT_EQ(line.view(), "komb.:, ");  // a number is never cut, only left out
  Line<12> wide;
  wide << "komb.:" << 12345 << ", ";
  EXPECT_EQ(wide.view(), "komb.:12345,");
}

}  // namespace
}  // namespace velundra
