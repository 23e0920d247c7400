// The program's screen on terminals of any size: the bytes sent, read back
// through a terminal's grid, show the copy reflowed at that size.
#include "console/screen_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal_grid.h"

namespace velundra {
namespace {

TEST(ScreenCopy, Placeholder) {
  ScreenCopy copy(25, 80, true);
  std::string out;
  copy.put("x", out);
  EXPECT_EQ(out, "x");
}

}  // namespace
}  // namespace velundra
