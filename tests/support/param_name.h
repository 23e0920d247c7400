// How a table of cases names its tests and prints a case: by the case's
// `name`. In a test's namespace:
//   using testing::PrintTo;                      // a failure names the case
//   INSTANTIATE_TEST_SUITE_P(Table, SomeTest, ::testing::ValuesIn(kCases),
//                            testing::ParamName());
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

namespace velundra::testing {

template <typename Case>
concept NamedCase = requires(const Case& c) {
  { c.name } -> std::convertible_to<std::string_view>;
};

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The case's name as a test name: every character other than a letter or a
// digit becomes '_' ("a tab is a blank" is a_tab_is_a_blank).
struct ParamName {
  template <NamedCase Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string n(info.param.name);
    for (char& ch : n) {
      const bool alnum =
          (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
      if (!alnum) ch = '_';
    }
    return n;
  }
};

}  // namespace velundra::testing
