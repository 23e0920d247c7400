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

// Lines formed in place at the end of what is queued (room, then commit) are
// queued in order with what is appended, and room() writes the buffer out
// first only where the room asked for is not left.
TEST(OutputBuffer, LinesFormedInPlaceAreQueuedInOrder) {
  StringSink sink;
  OutputBuffer out(sink);
  out.append("head\n");
  for (const std::string line : {"one\n", "two\n"}) {
    char* const room = out.room(line.size() + 10);
    line.copy(room, line.size());
    out.commit(room + line.size());
  }
  EXPECT_FALSE(out.empty());
  out.append("tail\n");
  out.flush();
  EXPECT_EQ(sink.writes, std::vector<std::string>{"head\none\ntwo\ntail\n"});
  EXPECT_TRUE(out.empty());

  // Room for 160 bytes: left after all but 160, not after one byte more.
  constexpr std::size_t kLine = 160;
  out.append(std::string(kFull - kLine, 'a'));
  char* const at = out.room(kLine);
  EXPECT_TRUE(sink.writes.size() == 1u);
  out.append("b");
  EXPECT_NE(out.room(kLine), at + 1);  // written out first
  EXPECT_EQ(sink.writes.size(), 2u);
  EXPECT_EQ(sink.writes[1], std::string(kFull - kLine, 'a') + "b");
}

}  // namespace
}  // namespace velundra
