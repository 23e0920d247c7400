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

// Lines formed straight at the end of what is queued (the line space a
// console hands the search) are queued in order with what is appended, and
// the space says a line fits only where a whole one does.
TEST(OutputBuffer, LinesFormedInItsLineSpaceAreQueuedInOrder) {
  StringSink sink;
  OutputBuffer out(sink);
  out.append("head\n");
  LineSpace& space = out.line_space();
  for (const char* line : {"one\n", "two\n"}) {
    ASSERT_LE(space.next, space.last);
    const std::string text = line;
    text.copy(space.next, text.size());
    space.next += text.size();
  }
  EXPECT_FALSE(out.empty());
  out.append("tail\n");
  out.flush();
  EXPECT_EQ(sink.writes, std::vector<std::string>{"head\none\ntwo\ntail\n"});
  EXPECT_TRUE(out.empty());

  // Filled up to the last place a line may start: one line more would not fit.
  out.append(std::string(kFull - Console::kLineRoom, 'a'));
  EXPECT_EQ(space.next, space.last);
  out.append("b");
  EXPECT_GT(space.next, space.last);
  // room() for a line writes the buffer out first: the space is open again.
  EXPECT_EQ(out.room(Console::kLineRoom), space.next);
  EXPECT_EQ(sink.writes.size(), 2u);
  EXPECT_LE(space.next, space.last);
}

}  // namespace
}  // namespace velundra
