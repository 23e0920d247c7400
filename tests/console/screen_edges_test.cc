// The edges of what the console keeps of the terminal's screen: the row's
// last column with a wrap pending, the halves of a wide character, and the
// rows of a typed line's echo when a row above it is deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/output_buffer.h"
#include "console/program_screen.h"
#include "console/run_screens.h"
#include "console/screen.h"
#include "console/screen_layout.h"
#include "console/string_sink.h"

namespace velundra {
namespace {

using testing::StringSink;

const std::string kWide = "\xef\xbc\x92";  // a fullwidth 2: two cells

// A wrap pending on the program's screen stays pending whatever shows it:
// the next character starts the next row.
TEST(ProgramScreenEdges, AWrapPendingAtARowsEnd) {
  ProgramScreen screen;
  screen.put_ascii(std::string(80, 'a'));
  ASSERT_TRUE(screen.wrap_pending());
  EXPECT_EQ(screen.column(), 80);
  screen.put_ascii("x");
  EXPECT_EQ(screen.text(1), std::string(80, 'a'));
  EXPECT_EQ(screen.text(2), "x");
  EXPECT_EQ(screen.row(), 2);
}

// A backspace with a wrap pending only ends the wait: the cursor stays on the
// last column, so the next character replaces the row's last one.
TEST(ProgramScreenEdges, BackspaceAtAPendingWrap) {
  ProgramScreen screen;
  screen.put_ascii(std::string(79, 'a') + "d");
  screen.back();
  EXPECT_FALSE(screen.wrap_pending());
  EXPECT_EQ(screen.column(), 80);
  screen.put_ascii("x");
  EXPECT_EQ(screen.text(1), std::string(79, 'a') + "x");
  EXPECT_EQ(screen.row(), 1);
}

// Written over either half, a wide character goes whole: its other half
// becomes a blank.
TEST(ProgramScreenEdges, AWriteOverAWideCharactersHalf) {
  ProgramScreen screen;
  screen.put_ascii("a");
  screen.put(kWide, 2);
  screen.put_ascii("b");
  screen.move(3, 1);  // the right half
  screen.put_ascii("x");
  EXPECT_EQ(screen.text(1), "a xb");
  EXPECT_EQ(screen.column(), 4);
  screen.move(2, 1);
  screen.put(kWide, 2);
  screen.move(2, 1);  // the left half
  screen.put_ascii("y");
  EXPECT_EQ(screen.text(1), "ay b");
}

// A wide character that finds only the last column left goes to the next
// row whole; one that ends in the last column leaves the wrap pending.
TEST(ProgramScreenEdges, AWideCharacterAtTheRowsEnd) {
  ProgramScreen screen;
  screen.put_ascii(std::string(79, 'a'));
  screen.put(kWide, 2);
  EXPECT_EQ(screen.text(1), std::string(79, 'a'));
  EXPECT_EQ(screen.text(2), kWide);
  screen.move(79, 3);
  screen.put(kWide, 2);
  EXPECT_TRUE(screen.wrap_pending());
  EXPECT_EQ(screen.text(3), std::string(78, ' ') + kWide);
}

// Where a row's terminal rows begin: a table of facts.
TEST(ScreenLayout, WhereARowsTerminalRowsBegin) {
  struct Case {
    std::string text;
    int width;
    bool breaks;
    std::vector<int> starts;
  };
  const Case cases[] = {
      {"", 10, false, {0}},
      {"abcdefghij", 10, false, {0}},  // fills its row: no second
      {"abcdefghijk", 10, false, {0, 10}},
      {"abcdefghi" + kWide, 10, false, {0, 9}},  // the wide one goes whole
      {"ab cd efgh ijk", 10, false, {0, 10}},
      {"ab cd efgh ijk", 10, true, {0, 10}},  // a blank right after: no word is cut
      {"ab cd efghij klm", 10, true, {0, 6}},
      {"abcdefghijklm", 10, true, {0, 10}},           // no blank: the plain wrap
      {"abcdefghij klm", 10, true, {0, 10}},          // the row ends at a blank anyway
      {"a" + kWide + kWide + "b", 3, false, {0, 3}},  // on three columns
      {kWide + kWide, 1, false, {0, 2}},              // on one: each alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.width));
    ProgramScreen screen;
    for (std::size_t i = 0; i < c.text.size();) {
      if (static_cast<unsigned char>(c.text[i]) < 0x80) {
        screen.put_ascii(c.text.substr(i, 1));
        ++i;
      } else {
        screen.put(c.text.substr(i, 3), 2);
        i += 3;
      }
    }
    const ProgramScreen::Row& row = screen.row_by_id(screen.first());
    RowLayout layout;
    lay_out_row(row, ProgramScreen::extent(row), c.width, c.breaks, layout);
    std::vector<int> starts;
    for (int k = 0; k < layout.count; ++k) starts.push_back(layout.start(k));
    EXPECT_EQ(starts, c.starts);
  }
}

// Output and input on one terminal, a prompt longer than the program's row,
// so that it wraps and the typed line's echo starts a row below the prompt's
// own.
struct NarrowTypedRun {
  StringSink sink;
  OutputBuffer out{sink};
  Screen screen{out, Screen::Kind::kFramed, {}};
  RunScreens screens{screen, screen, false, true};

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
  EXPECT_EQ(run.screen.program_screen()->text(7), ":12 3 7");

  run.screens.gotoxy(1, 5);
  run.screens.delline();  // above the echo
  EXPECT_EQ(run.screen.program_screen()->text(6), ":12 3 7");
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
