// The descriptor waits, built twice: as the program has them here (poll() on
// Linux) and with select(), as macOS has them.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <unistd.h>

#include "console/posix/fd_pair-posix.h"
#include "console/posix/fd_wait-posix.h"

namespace velundra {
namespace {

using testing::Pipe;

TEST(FdWait, ReadyBitsAndTheDeadline) {
  Pipe first, second;
  EXPECT_EQ(wait_readable(first.read_end(), second.read_end(), monotonic_ms() + 20), 0);
  second.put("y");
  EXPECT_EQ(wait_readable(first.read_end(), second.read_end(), monotonic_ms() + 1000), 2);
  first.put("x");
  EXPECT_EQ(wait_readable(first.read_end(), -1, kNoDeadline), 1);
  EXPECT_EQ(wait_readable(first.read_end(), second.read_end(), kNoDeadline), 3);
  first.close_write();
  char byte;
  ASSERT_EQ(read(first.read_end(), &byte, 1), 1);
  EXPECT_EQ(wait_readable(first.read_end(), -1, kNoDeadline), 1) << "the end of input is ready";
}

// A descriptor numbered above what select() can watch: poll() waits on it
// (nothing there, the wait lasts to its deadline; a byte, it is ready);
// select() is never handed it, and the program keeps its own descriptors
// below it (watchable()).
TEST(FdWait, ADescriptorAboveFdSetsize) {
  const int high = FD_SETSIZE + 100;
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  const rlimit saved = limit;
  if (limit.rlim_cur < static_cast<rlim_t>(high) + 1) limit.rlim_cur = high + 1;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < limit.rlim_cur)
    GTEST_SKIP() << "no descriptor " << high << " here";
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  Pipe p;
  ASSERT_EQ(dup2(p.read_end(), high), high);
  if (watchable(high)) {
    EXPECT_EQ(wait_readable(high, -1, monotonic_ms() + 30), 0);
    p.put("x");
    EXPECT_EQ(wait_readable(high, -1, monotonic_ms() + 1000), 1);
  } else {
    EXPECT_TRUE(watchable(FD_SETSIZE - 1));
    EXPECT_EQ(wait_readable(high, -1, kNoDeadline), 3) << "the read finds out";
  }
  close(high);
  setrlimit(RLIMIT_NOFILE, &saved);
}

}  // namespace
}  // namespace velundra
