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

// A window made narrower while a wrap is pending: the wrap stays pending on
// the program's screen, whatever the terminal's width, so that the next
// character starts the next row there.
TEST(ScreenCopyEdges, ANarrowerWindowAtAPendingWrap) {
  ScreenCopy copy(3, 80, true);
  std::string out;
  copy.put(std::string(80, 'a'), out);
  ASSERT_TRUE(copy.wrap_pending());
  copy.resize(3, 40);
  out = copy.draw();
  EXPECT_TRUE(copy.wrap_pending());
  EXPECT_EQ(copy.column(), 80);
  EXPECT_EQ(copy.terminal_column(), 41) << "after the terminal's last column";
  copy.put("x", out);
  EXPECT_EQ(copy.text(1), std::string(80, 'a'));
  EXPECT_EQ(copy.text(2), "x");
  EXPECT_EQ(copy.row(), 2);
}

// A backspace with a wrap pending only ends the wait: the cursor stays on the
// last column, so the next character replaces the row's last one.
TEST(ScreenCopyEdges, BackspaceAtAPendingWrap) {
  ScreenCopy copy(2, 80, true);
  std::string out;
  copy.put(std::string(79, 'a') + "d\b", out);
  EXPECT_FALSE(copy.wrap_pending());
  EXPECT_EQ(copy.column(), 80);
  copy.put("x", out);
  EXPECT_EQ(copy.text(1), std::string(79, 'a') + "x");
  EXPECT_EQ(copy.row(), 1);
}

// Written over a wide character's right half, the character goes whole: its
// left half becomes a blank.
TEST(ScreenCopyEdges, AWriteOverAWideCharactersRightHalf) {
  ScreenCopy copy(1, 80, true);
  std::string out;
  copy.put("a" + kWide + "b", out);
  copy.move(3, 1, out);  // the right half
  copy.put("x", out);
  EXPECT_EQ(copy.text(1), "a xb");
  EXPECT_EQ(copy.column(), 4);
}

// Output and input on one terminal, a prompt longer than the program's row,
// so that it wraps and the typed line's echo starts a row below the prompt's
// own.
struct NarrowTypedRun {
  StringSink sink;
  OutputBuffer out{sink};
  ScreenCopy copy{25, 80, true};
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
  run.screens.write(std::string(80, 'p') + ":");  // wraps: the echo starts on row 7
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
