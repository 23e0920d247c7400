// The output buffer the same on every system, over a sink that keeps each
// write: when it writes, and how it cuts what does not fit.
#include "console/output_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/string_sink.h"

namespace velundra {
namespace {

using testing::StringSink;

constexpr std::size_t kFull = OutputBuffer::kCapacity;

TEST(OutputBuffer, NothingIsWrittenBeforeTheBufferFillsOrAFlush) {
  StringSink sink;
  OutputBuffer out(sink);
  out.append(std::string(kFull, 'a'));
  EXPECT_TRUE(sink.writes.empty());
  out.flush();
  out.flush();  // nothing left: no empty write
  EXPECT_EQ(sink.writes, std::vector<std::string>{std::string(kFull, 'a')});
  EXPECT_TRUE(out.empty());
}

// A sink that takes any pieces gets full buffers: a piece is cut where the
// buffer fills.
TEST(OutputBuffer, FilledToTheBrimWherePiecesMayBeCut) {
  StringSink sink;
  OutputBuffer out(sink);
  out.append(std::string(kFull - 2, 'a'));
  out.append("bbbb");
  out.flush();
  ASSERT_EQ(sink.writes.size(), 2U);
  EXPECT_EQ(sink.writes[0], std::string(kFull - 2, 'a') + "bb");
  EXPECT_EQ(sink.writes[1], "bb");
}

// A sink that must get whole pieces (the Windows console: a character or a
// sequence never split) gets a piece that does not fit after what is
// queued, and one larger than the buffer on its own.
TEST(OutputBuffer, WholePiecesWhereTheSinkWantsThem) {
  StringSink sink(true);
  OutputBuffer out(sink);
  out.append(std::string(kFull - 2, 'a'));
  out.append("\x1b[M");
  out.append(std::string(kFull + 5, 'c'));
  out.append("d");
  out.flush();
  const std::vector<std::string> expected = {std::string(kFull - 2, 'a'), "\x1b[M",
                                             std::string(kFull + 5, 'c'), "d"};
  EXPECT_EQ(sink.writes, expected);
}

}  // namespace
}  // namespace velundra
