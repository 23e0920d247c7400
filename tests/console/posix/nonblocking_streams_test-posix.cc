// Standard streams that the parent left non-blocking: a read or write that
// would block waits for the stream and goes on, so nothing is lost and
// nothing is taken for the end of the input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "console/output_buffer.h"
#include "console/posix/fd_byte_source-posix.h"
#include "console/posix/fd_pair-posix.h"
#include "console/posix/fd_sink-posix.h"

namespace velundra {
namespace {

using testing::Pipe;

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// The pause only makes the read come first; the test passes however long the
// writer takes.
constexpr useconds_t kWriterPause = 50000;

TEST(NonBlockingInput, WaitsForTheBytes) {
  Pipe p;
  set_nonblocking(p.read_end());
  const pid_t writer = fork();
  if (writer == 0) {
    usleep(kWriterPause);
    p.put("75\n");
    _exit(0);
  }
  p.close_write();
  FdByteSource source(p.read_end());
  std::string got;
  for (int c; (c = source.next()) != ByteSource::kEnd;) got += static_cast<char>(c);
  EXPECT_EQ(got, "75\n");
  int status = 0;
  waitpid(writer, &status, 0);
}

TEST(NonBlockingOutput, EveryByteArrives) {
  Pipe p;
  set_nonblocking(p.write_end());
  const std::string line = "komb.:988, (+)islem: 75+7=82 82*2=164 164+9=173 173*3=519 519+4=523\n";
  constexpr int kLines = 20000;  // far more than a pipe holds
  const pid_t writer = fork();
  if (writer == 0) {
    p.close_read();
    FdSink sink(p.write_end(), [](int) { _exit(3); });
    OutputBuffer out(sink);
    for (int i = 0; i < kLines; ++i) out.append(line);
    out.flush();
    _exit(0);
  }
  p.close_write();
  usleep(kWriterPause);  // the pipe fills before anyone reads
  const std::string got = p.drain();
  int status = 0;
  waitpid(writer, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a write that would block was taken for a failure";
  EXPECT_EQ(got.size(), line.size() * kLines);
}

}  // namespace
}  // namespace velundra
