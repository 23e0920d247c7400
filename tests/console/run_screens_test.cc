// The screens a run writes on: its own, and while the entry lasts the
// terminal the entry is typed at beside a redirected output.
#include "console/run_screens.h"

#include <gtest/gtest.h>

#include <string>

#include "console/output_buffer.h"
#include "console/screen.h"
#include "console/string_sink.h"

namespace velundra {
namespace {

using testing::StringSink;

// Standard output into a file; the entry typed at a terminal of its own.
struct MirroredRun {
  StringSink out_sink;
  StringSink mirror_sink;
  OutputBuffer out{out_sink};
  OutputBuffer mirror_out{mirror_sink};
  Screen screen{out, Screen::Kind::kTranscript};
  Screen mirror{mirror_out, Screen::Kind::kFramed};
  RunScreens screens{screen, mirror, true, false};

  void flush() {
    out.flush();
    mirror_out.flush();
  }
};

TEST(RunScreens, TheEntryShowsOnTheTerminalTooUntilItEnds) {
  MirroredRun run;
  run.screens.clrscr();
  run.screens.gotoxy(1, 4);
  run.screens.write("Sayı:");
  run.screens.begin_read();
  // The terminal echoed the typed line and its Enter; the file did not.
  run.screens.show_read("523", true);
  run.screens.end_entry();
  run.screens.write("komb.:1\n");
  run.flush();
  EXPECT_EQ(run.out_sink.written(), "Sayı:523\nkomb.:1\n");
  // The terminal's own echo of the line is drawn over: the number stands
  // after its prompt, written by the program.
  EXPECT_EQ(run.mirror_sink.written(),
            "\x1b[2J\x1b[H\x1b[4;1HSayı:\x1b[2J\x1b[H\x1b[4;1HSayı:523\n");
}

TEST(RunScreens, ANumberFromTheCommandLineShowsOnBoth) {
  MirroredRun run;
  run.screens.write("Sayı:");
  run.screens.show_given(75);
  run.flush();
  EXPECT_EQ(run.out_sink.written(), "Sayı:75\n");
  EXPECT_EQ(run.mirror_sink.written(), "\x1b[2J\x1b[HSayı:75\n");
}

// Output and input on the same terminal: a typed line's echo stands on the
// screen, and what the read took is not written a second time.
TEST(RunScreens, TypedOnTheScreenTheEchoIsTheAnswer) {
  StringSink sink;
  OutputBuffer out(sink);
  Screen screen(out, Screen::Kind::kFramed);
  RunScreens screens(screen, screen, false, true);
  screens.write("Sayı:");
  screens.begin_read();
  screens.show_read("523", true);
  out.flush();
  EXPECT_EQ(sink.written(), "\x1b[2J\x1b[HSayı:");
}

}  // namespace
}  // namespace velundra
