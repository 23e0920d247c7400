// The edges of what the console keeps of the terminal's screen: the row's
// last column with a wrap pending, the halves of a wide character, and the
// rows of a typed line's echo when a row above it is deleted.
#include <gtest/gtest.h>

#include <string>

#include "console/output_buffer.h"
#include "console/run_screens.h"
#include "console/screen.h"
#include "console/screen_copy.h"
#include "console/string_sink.h"

namespace velundra {
namespace {

using testing::StringSink;

const std::string kWide = "\xef\xbc\x92";  // a fullwidth 2: two cells

// A window made narrower while a wrap is pending: the cursor is on the new
// last column, as the terminal puts it there, and the next character is
// written in that column, not on the next row.
TEST(ScreenCopyEdges, ANarrowerWindowAtAPendingWrap) {
  ScreenCopy copy(3, 6, true);
  copy.put("abcdef");
  ASSERT_TRUE(copy.wrap_pending());
  copy.resize(3, 4);
  EXPECT_FALSE(copy.wrap_pending());
  EXPECT_EQ(copy.column(), 4);
  copy.put("x");
  EXPECT_EQ(copy.text(1), "abcx");
  EXPECT_EQ(copy.text(2), "");
  EXPECT_EQ(copy.row(), 1);
}

// A backspace with a wrap pending only ends the wait: the cursor stays on the
// last column, so the next character replaces the row's last one.
TEST(ScreenCopyEdges, BackspaceAtAPendingWrap) {
  ScreenCopy copy(2, 4, true);
  copy.put("abcd\b");
  EXPECT_FALSE(copy.wrap_pending());
  EXPECT_EQ(copy.column(), 4);
  copy.put("x");
  EXPECT_EQ(copy.text(1), "abcx");
  EXPECT_EQ(copy.row(), 1);
}

// Written over a wide character's right half, the character goes whole: its
// left half becomes a blank.
TEST(ScreenCopyEdges, AWriteOverAWideCharactersRightHalf) {
  ScreenCopy copy(1, 6, true);
  copy.put("a" + kWide + "b");
  copy.move(3, 1);  // the right half
  copy.put("x");
  EXPECT_EQ(copy.text(1), "a xb");
  EXPECT_EQ(copy.column(), 4);
}

// Output and input on one terminal, 10 columns wide, so that a prompt wraps
// and the typed line's echo starts a row below the prompt's own.
struct NarrowTypedRun {
  StringSink sink;
  OutputBuffer out{sink};
  ScreenCopy copy{25, 10, true};
  Screen screen{out, true, &copy};
  RunScreens screens{out, screen, out, screen, false, true};

  // What was written since the last call.
  std::string written() {
    out.flush();
    const std::string all = sink.written();
    std::string since = all.substr(seen_);
    seen_ = all.size();
    return since;
  }

 private:
  std::size_t seen_ = 0;
};

// A row deleted above the echo moves the echo up with it: the numbers taken
// from the line stay shown by the echo, until the echo's own row goes; from
// then on each is written after its prompt.
TEST(RunScreensEdges, ARowDeletedAboveTheEcho) {
  NarrowTypedRun run;
  run.screens.gotoxy(1, 6);
  run.screens.write("0123456789:");  // wraps: the echo starts on row 7
  run.screens.begin_read();
  run.screen.write("12 3 7\n");  // the echo of the typed line and its Enter
  run.screens.show_read("12", true);
  EXPECT_EQ(run.copy.text(7), ":12 3 7");

  run.screens.gotoxy(1, 5);
  run.screens.delline();  // above the echo
  EXPECT_EQ(run.copy.text(6), ":12 3 7");
  run.written();
  run.screens.gotoxy(1, 8);
  run.screens.show_read("3", false);
  EXPECT_EQ(run.written().find('3'), std::string::npos) << "the echo shows it";

  run.screens.gotoxy(1, 6);
  run.screens.delline();  // the echo's row now
  run.screens.gotoxy(1, 8);
  run.written();
  run.screens.show_read("7", false);
  EXPECT_EQ(run.written(), "7\n") << "no echo shows it any more";
}

}  // namespace
}  // namespace velundra
