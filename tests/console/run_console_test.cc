// The console of a run over a scripted system: what it asks of the system
// and when, the same on every system.
#include "console/run_console.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/string_sink.h"

namespace velundra {
namespace {

using testing::StringSink;

// Standard input from a text, a line a read; a '\x01' in it is a redraw its
// wait noticed.
class LinesInput : public InputSource {
 public:
  explicit LinesInput(std::string text) : text_(std::move(text)) {}
  int next() override {
    if (pos_ < text_.size() && text_[pos_] == '\x01') {
      ++pos_;
      redraw_();
    }
    if (pos_ == text_.size()) return kEnd;
    if (pos_ == 0 || text_[pos_ - 1] == '\n' || text_[pos_ - 1] == '\x01') ++reads_;
    return static_cast<unsigned char>(text_[pos_++]);
  }
  unsigned reads() const override { return reads_; }

 private:
  std::string text_;
  std::size_t pos_ = 0;
  unsigned reads_ = 0;
};

// Keys from a list; the input ends after the last.
class ListedKeys : public SystemKeyboard {
 public:
  KeyPress next_key() override {
    KeyPress key;
    if (keys_.empty()) {
      key.ended = true;
      return key;
    }
    if (keys_.front().first.empty()) {  // what a wait noticed
      keys_.pop_front();
      key.redraw = true;
      return key;
    }
    held_ = keys_.front().second;
    key.count = keys_.front().first.size() > 1 ? 2 : 1;
    key.codes[0] = keys_.front().first[0];
    key.codes[1] = key.count == 2 ? keys_.front().first[1] : 0;
    key.bytes = held_;
    keys_.pop_front();
    ++taken;
    return key;
  }
  bool may_wait() const override { return !keys_.empty(); }

  void add(std::vector<int> codes, std::string bytes = "") {
    keys_.emplace_back(std::move(codes), std::move(bytes));
  }
  void add_redraw() { keys_.emplace_back(std::vector<int>{}, ""); }
  int taken = 0;

 private:
  std::deque<std::pair<std::vector<int>, std::string>> keys_;
  std::string held_;
};

struct Ended {
  int status;
};

class ScriptedSystem : public ConsoleSystem {
 public:
  explicit ScriptedSystem(StreamFacts streams, std::string input = "")
      : streams_(streams), input_(std::move(input)) {
    parts_ = {&streams_, &out, &mirror, &input_, &keys, &ScriptedSystem::window_size};
    current = this;
  }

  void enter_key_mode() override { log += "<key mode>"; }
  void tone(int hz, int ms) override {
    log += "<tone " + std::to_string(hz) + " " + std::to_string(ms) + ">";
  }
  std::uint32_t clock_seconds() override { return 42; }
  // What the system's window_size tells, noted in the log.
  static bool window_size(int& rows, int& columns) {
    current->log += "<size>";
    rows = current->size_rows;
    columns = current->size_columns;
    return true;
  }
  static ScriptedSystem* current;
  std::string_view in_charset(std::string_view utf8, std::string& converted) override {
    converted = "[" + std::string(utf8) + "]";
    return converted;
  }
  [[noreturn]] void end(int status) override { throw Ended{status}; }

  StringSink out;
  StringSink mirror;
  ListedKeys keys;
  std::string log;
  int size_rows = 25;  // what window_size() tells
  int size_columns = 80;

 private:
  StreamFacts streams_;
  LinesInput input_;
};

ScriptedSystem* ScriptedSystem::current = nullptr;

// Output and input at a terminal that waits, as a typed entry has them.
StreamFacts at_terminal() {
  StreamFacts s;
  s.out_terminal = s.in_terminal = s.waits = s.typed_entry = true;
  return s;
}

// Output into a file, numbers from a pipe: a transcript.
StreamFacts transcript() { return StreamFacts{}; }

TEST(RunConsole, CommandLineNumbersAnswerTheFirstReadsThenStandardInput) {
  ScriptedSystem system(transcript(), "75\n");
  RunOptions options;
  options.numbers = {523, 3};
  options.number_count = 2;
  RunConsole console(system, options);
  std::int32_t v = 0;
  console.write("Sayı:");
  ASSERT_EQ(console.read_number(v), ReadResult::kNumber);
  EXPECT_EQ(v, 523);
  console.write("Sayı:");
  ASSERT_EQ(console.read_number(v), ReadResult::kNumber);
  EXPECT_EQ(v, 3);
  console.write("Sayı:");
  ASSERT_EQ(console.read_number(v), ReadResult::kNumber);
  EXPECT_EQ(v, 75);
  EXPECT_EQ(console.read_number(v), ReadResult::kEnded);
  EXPECT_THROW(console.exit(0), Ended);
  EXPECT_EQ(system.out.written(), "Sayı:523\nSayı:3\nSayı:75\n");
  EXPECT_EQ(system.log, "") << "a transcript never enters key mode";
}

TEST(RunConsole, TwoCodeKeyGivesItsSecondAtOnceAndAnEndedInputEnter) {
  ScriptedSystem system(at_terminal());
  system.keys.add({0, kScanUp}, "\x1b[A");
  system.keys.add({'x'}, "x");
  RunConsole console(system);
  EXPECT_EQ(system.log, "<key mode>");
  EXPECT_EQ(console.getch(), 0);
  EXPECT_EQ(console.getch(), kScanUp);
  EXPECT_EQ(system.keys.taken, 1) << "the second code came without a key";
  EXPECT_EQ(console.getch(), 'x');
  EXPECT_EQ(console.getch(), kKeyEnter);
}

TEST(RunConsole, WithoutWaitsEveryKeyIsEnterAndNoKeyIsRead) {
  ScriptedSystem system(transcript());
  system.keys.add({kKeyEsc});
  RunConsole console(system);
  EXPECT_EQ(console.getch(), kKeyEnter);
  EXPECT_EQ(system.keys.taken, 0);
}

TEST(RunConsole, TheClickIsTheSystemsToneOnlyWhereReportsWait) {
  for (const bool quiet : {false, true}) {
    ScriptedSystem system(at_terminal());
    RunOptions options;
    options.quiet = quiet;
    RunConsole console(system, options);
    set_console(&console);
    console.write("komb.:1\n");
    tik();
    EXPECT_EQ(system.out.written(), "\x1b[2J\x1b[Hkomb.:1\n") << "the line shows before its click";
    EXPECT_EQ(system.log, quiet ? "<key mode><tone 0 3>" : "<key mode><tone 1000 3>");
  }
  ScriptedSystem system(transcript());
  RunConsole console(system);
  set_console(&console);
  tik();
  EXPECT_EQ(system.log, "");
}

TEST(RunConsole, TypedLinesGoThroughTheSystemsEditKeys) {
  // As the Windows console has it: Ctrl-Z ends the input with the Enter after it.
  StreamFacts streams = at_terminal();
  streams.edit_keys.eof = kKeyCtrlZ;
  streams.edit_keys.eof_needs_enter = true;
  ScriptedSystem system(streams);
  system.keys.add({'7'}, "7");
  system.keys.add({kKeyEnter}, "\r");
  system.keys.add({kKeyCtrlZ}, "\x1a");
  system.keys.add({kKeyEnter}, "\r");
  system.keys.add({'9'}, "9");
  RunConsole console(system);
  std::int32_t v = 0;
  ASSERT_EQ(console.read_number(v), ReadResult::kNumber);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(console.read_number(v), ReadResult::kEnded) << "Ctrl-Z and Enter end the input";
  EXPECT_EQ(v, 7);
}

// A redraw from the keyboard's wait, in a typed line and at a report: the
// console asks the system for the window's size and draws the screen again
// at it; the key after it edits the line where it stood.
TEST(RunConsole, ARedrawFromTheKeyWaitDrawsTheScreenAgainAtTheNewSize) {
  ScriptedSystem system(at_terminal());
  system.keys.add({'5'}, "5");
  system.keys.add_redraw();
  system.keys.add({'2'}, "2");
  system.keys.add({kKeyEnter}, "\r");
  system.keys.add_redraw();
  system.keys.add({'x'}, "x");
  RunConsole console(system);
  system.size_columns = 4;
  console.write("Sayı:");
  std::int32_t v = 0;
  ASSERT_EQ(console.read_number(v), ReadResult::kNumber);
  EXPECT_EQ(v, 52);
  // At 4 columns the row goes on on the next, as the terminal wraps it.
  EXPECT_EQ(system.out.written(), "\x1b[2J\x1b[HSayı:5\x1b[2J\x1b[HSayı:52\n");
  system.size_columns = 80;
  EXPECT_EQ(console.getch(), 'x');
  EXPECT_EQ(system.out.written().substr(system.out.written().rfind("\x1b[2J")),
            "\x1b[2J\x1b[HSayı:52\n");
  EXPECT_EQ(system.log, "<key mode><size><size>");
}

// Numbers from a pipe: a redraw their wait noticed draws the screen again,
// and the read goes on.
TEST(RunConsole, ARedrawFromTheInputsWaitDrawsTheScreenAgain) {
  StreamFacts streams = at_terminal();
  streams.in_terminal = streams.typed_entry = false;
  ScriptedSystem system(streams,
                        "\x01"
                        "523\n");
  RunConsole console(system);
  console.write("Sayı:");
  std::int32_t v = 0;
  ASSERT_EQ(console.read_number(v), ReadResult::kNumber);
  EXPECT_EQ(v, 523);
  EXPECT_THROW(console.exit(0), Ended);
  EXPECT_EQ(system.out.written(), "\x1b[2J\x1b[HSayı:\x1b[2J\x1b[HSayı:523\n");
}

TEST(RunConsole, TextsOutsideUtf8GoThroughTheSystemsCharset) {
  StreamFacts streams = transcript();
  streams.utf8 = false;
  ScriptedSystem system(streams);
  RunConsole console(system);
  console.write("ş");
  EXPECT_THROW(console.exit(3), Ended);
  EXPECT_EQ(system.out.written(), "[ş]");
}

TEST(RunConsole, ExitWritesWhatIsPendingThenTheSystemEndsTheRun) {
  ScriptedSystem system(at_terminal());
  RunConsole console(system);
  console.write("Toplam 0 tane bulundu.\n");
  try {
    console.exit(0);
  } catch (const Ended& e) {
    EXPECT_EQ(e.status, 0);
  }
  // What the terminal showed before is unknown: the screen is drawn on a
  // blank one.
  EXPECT_EQ(system.out.written(), "\x1b[2J\x1b[HToplam 0 tane bulundu.\n");
}

// Report lines in a transcript, formed in the output buffer, go out whole
// and in order where the buffer fills many times over, with a text between
// them now and then, whether the sink takes the buffer to its brim or only
// whole pieces (where no write may end inside a line).
TEST(RunConsole, ReportLinesAcrossManyFullBuffersComeOutWholeAndInOrder) {
  constexpr std::string_view kSteps = "75+5=80 80*3=240 7*2=14 14*8=112 ";
  constexpr std::string_view kLast[3] = {"112+240=352 ", "240-112=128 ", "112*240=26880 "};
  constexpr std::string_view kOps = "+-*";
  for (const bool whole_pieces : {false, true}) {
    SCOPED_TRACE(whole_pieces ? "whole pieces" : "to the brim");
    ScriptedSystem system(transcript());
    system.out = StringSink(whole_pieces);
    RunConsole console(system);
    console.end_entry();
    std::string expected;
    for (std::int32_t n = 99990; n < 105000; ++n) {
      const int op = n % 3;
      console.put({n, op, kSteps.data(), kSteps.size(), 112, 240});
      expected += "komb.:" + std::to_string(n) + ", (" + kOps[op] + ")islem: ";
      expected += kSteps;
      expected += kLast[op];
      expected += '\n';
      if (n % 1000 == 0) {
        console.write("ara\n");
        expected += "ara\n";
      }
    }
    EXPECT_THROW(console.exit(0), Ended);
    ASSERT_GT(system.out.writes.size(), 4u);
    EXPECT_EQ(system.out.written(), expected);
    for (const std::string& w : system.out.writes) {
      EXPECT_LE(w.size(), OutputBuffer::kCapacity);
      if (whole_pieces) {
        EXPECT_EQ(w.back(), '\n') << "a write ends inside a line";
      }
    }
  }
}

}  // namespace
}  // namespace velundra
