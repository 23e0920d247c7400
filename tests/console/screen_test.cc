#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/output_buffer.h"
#include "console/string_sink.h"

namespace velundra {
namespace {

// What a screen writes for a series of operations, terminal or not.
template <typename Ops>
std::string output(bool terminal, Ops ops) {
  testing::StringSink sink;
  OutputBuffer out(sink);
  Screen screen(out, terminal ? Screen::Kind::kFramed : Screen::Kind::kTranscript);
  ops(screen);
  out.flush();
  return sink.written();
}

// After a read whose line was typed at the screen: the Enter that ended it
// was echoed there, and moved the cursor, only where it is a terminal.
void after_typed_line(Screen& s, bool terminal, bool enter_echoed) {
  s.show_answer("", terminal, enter_echoed);
}

// A terminal's screen is drawn on a blank one first: what it showed before
// is unknown.
const std::string kBlankFirst = "\x1b[2J\x1b[H";

auto entry_like(bool terminal) {
  return [terminal](Screen& s) {
    s.clrscr();
    s.write("banner\n");
    s.gotoxy(1, 4);
    s.delline();
    s.write("prompt:");
    after_typed_line(s, terminal, true);
    s.write("drawn");
    s.gotoxy(1, 6);
    s.delline();
    s.write("next:");
    s.gotoxy(1, 7);
    s.write("line\n");
    s.gotoxy(1, 8);
    s.gotoxy(5, 9);
    s.write("end\n");
  };
}

TEST(Screen, TerminalGetsEcma48Sequences) {
  EXPECT_EQ(output(true, entry_like(true)),
            "\x1b[2J\x1b[H"
            "banner\n"
            "\x1b[4;1H"  // a blank row deleted: nothing changes
            "prompt:"
            "drawn"
            "\x1b[6;1H"
            "next:"
            "\n"  // column 1 of the next row
            "line\n"
            "\x1b[9;5H"
            "end\n");
}

TEST(Screen, TranscriptHasNoControlSequencesAndALineEach) {
  EXPECT_EQ(output(false, entry_like(false)),
            "banner\n"
            "prompt:\n"
            "drawn\n"
            "next:\n"
            "line\n"
            "end\n");
}

// Without an echoed Enter (input ended, or came from a file) the cursor is
// still after the prompt: a line break puts what follows below it.
TEST(Screen, LineBreakAfterInputThatWasNotEchoed) {
  const auto ops = [](bool terminal, bool echoed) {
    return [terminal, echoed](Screen& s) {
      s.gotoxy(1, 4);
      s.write("prompt:");
      after_typed_line(s, terminal, echoed);
      s.write("drawn");
      after_typed_line(s, terminal, echoed);
    };
  };
  EXPECT_EQ(output(true, ops(true, true)), kBlankFirst + "\x1b[4;1Hprompt:drawn");
  EXPECT_EQ(output(true, ops(true, false)), kBlankFirst + "\x1b[4;1Hprompt:\ndrawn\n");
  EXPECT_EQ(output(false, ops(false, true)), "prompt:\ndrawn\n");
}

TEST(Screen, PositionsOffTheScreenAreIgnored) {
  for (const bool terminal : {true, false}) {
    EXPECT_EQ(output(terminal,
                     [](Screen& s) {
                       s.write("x");
                       s.gotoxy(0, 1);
                       s.gotoxy(1, 0);
                       s.gotoxy(81, 1);
                       s.gotoxy(1, 26);
                       s.gotoxy(-1, -1);
                     }),
              terminal ? kBlankFirst + "x" : "x");
    EXPECT_EQ(output(terminal, [](Screen& s) { s.gotoxy(80, 25); }),
              terminal ? kBlankFirst + "\x1b[25;80H" : "");
  }
}

}  // namespace
}  // namespace velundra
