#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "console/posix/key_decoder.h"

namespace velundra {
namespace {

// Keys as a terminal sends them, decoded by the program's own key decoder;
// everything typed is already there, so a lone ESC has waited long enough.
class TypedBytes : public LineTerminal {
 public:
  TypedBytes(std::string typed, bool utf8, int column)
      : typed_(std::move(typed)), utf8_(utf8), column_(column) {}

  // Decodes at pos_ and moves on by what the decoder consumed, so a multi-byte sequence counts as
  // one key. The decoder must consume at least one byte, or the same key would come back without
  // end. key.bytes is a view into typed_, valid only while this object lives. False means the
  // input has ended.
  bool next_key(TypedKey& key) override {
    if (pos_ == typed_.size()) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(typed_.data()) + pos_;
    const DecodedKey k = decode_key(b, typed_.size() - pos_, kEscWaitMs, utf8_);
    key.code = k.codes[0];
    key.bytes = std::string_view(typed_).substr(pos_, k.consumed);
    pos_ += k.consumed;
    return true;
  }
  void show(std::string_view echo) override { shown += echo; }
  int cursor_column() const override { return column_; }
  int columns() const override { return 80; }

  std::string shown;

 private:
  std::string typed_;
  std::size_t pos_ = 0;
  bool utf8_;
  int column_;
};

// The lines the source hands over, each with its '\n'; "<end>" once it ends.
std::vector<std::string> lines_of(EditedLineSource& source) {
  // Starts with one open entry, and each '\n' opens another, so the last entry is never a finished
  // line and can become the end mark. The result is one longer than the number of lines.
  std::vector<std::string> lines(1);
  for (int c = source.next(); c != ByteSource::kEnd; c = source.next()) {
    lines.back() += static_cast<char>(c);
    if (c == '\n') lines.emplace_back();
  }
  lines.back() = "<end>";
  return lines;
}

struct Case {
  const char* name;
  std::string typed;
  std::vector<std::string> lines;
  std::string shown;
  // With 80 columns, 60 leaves ample room for the short rows; 77 leaves 80 - 77 = 3 characters, so
  // "12345" keeps "123".
  int column = 60;
  bool utf8 = true;
  EditKeys keys = {};
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// failures then show the row's name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Rubs out one column: step back, blank it, step back again. Must stay above kCases, whose rows
// use it while being initialised.
const std::string kRub = "\b \b";

// Literals are split after a hex escape where a hex digit follows, since "\x7f3" would be read as
// one escape. In the EditKeys rows the second value is the kill key, and -1 turns it off.
const Case kCases[] = {
    {"plain line", "523\r", {"523\n", "<end>"}, "523\n"},
    {"line feed ends a line too", "7\n8\r", {"7\n", "8\n", "<end>"}, "7\n8\n"},
    {"DEL erases",
     "44\x7f"
     "3\r",
     {"43\n", "<end>"},
     "44" + kRub + "3\n"},
    {"Backspace erases", "44\b3\r", {"43\n", "<end>"}, "44" + kRub + "3\n"},
    {"erase on an empty line does nothing",
     "\x7f\x7f"
     "5\r",
     {"5\n", "<end>"},
     "5\n"},
    {"the terminal's own erase",
     "45#3\r",
     {"43\n", "<end>"},
     "45" + kRub + "3\n",
     60,
     true,
     EditKeys{'#', 0x15, 0x17, 0x04}},
    {"kill erases the line",
     "123\x15"
     "5\r",
     {"5\n", "<end>"},
     "123" + kRub + kRub + kRub + "5\n"},
    {"kill switched off",
     "12\x15"
     "3\r",
     {"123\n", "<end>"},
     "123\n",
     60,
     true,
     EditKeys{0x7F, -1, 0x17, 0x04}},
    {"word erase takes the last word",
     "12 34\x17\r",
     {"12 \n", "<end>"},
     "12 34" + kRub + kRub + "\n"},
    {"word erase takes blanks then the word",
     "12 34  \x17\r",
     {"12 \n", "<end>"},
     "12 34  " + kRub + kRub + kRub + kRub + "\n"},
    {"a tab is a blank", "1\t2\r", {"1 2\n", "<end>"}, "1 2\n"},
    {"cursor keys are ignored whole",
     "4\x1b[D\x1b[A\x1bOH"
     "3\r",
     {"43\n", "<end>"},
     "43\n"},
    {"function keys and Alt forms are ignored",
     "\x1b[15~\x1bx\x1b"
     "9\r",
     {"\n", "<end>"},
     "\n"},
    {"a lone ESC is ignored", "6\x1b", {"<end>"}, "6"},
    {"other control characters are ignored",
     "\x01\x02\x07"
     "7\x1c\r",
     {"7\n", "<end>"},
     "7\n"},
    {"UTF-8 echoed as typed, erased whole",
     "\xc5\x9f\x7f"
     "8\r",
     {"8\n", "<end>"},
     "\xc5\x9f" + kRub + "8\n"},
    {"a character beyond Latin-1 is one",
     "\xe2\x82\xac"
     "1\r",
     {"\xe2\x82\xac"
      "1\n",
      "<end>"},
     "\xe2\x82\xac"
     "1\n"},
    {"a byte that is no UTF-8 character is ignored",
     "5\xa0\xc5"
     "x\x7f\x7f"
     "3\r",
     {"3\n", "<end>"},
     "5x" + kRub + kRub + "3\n"},
    {"the locale's charset byte by byte",
     "\xfe\x85"
     "2\x7f"
     "3\r",
     {"\xfe"
      "3\n",
      "<end>"},
     "\xfe"
     "2" +
         kRub + "3\n",
     60,
     false},
    {"the row is full before its last column", "12345\r", {"123\n", "<end>"}, "123\n", 77},
    {"erase works on a full row",
     "12345\x7f"
     "6\x7f\x7f"
     "9\r",
     {"19\n", "<end>"},
     "123" + kRub + "6" + kRub + kRub + "9\n",
     77},
    {"end of input on an empty line",
     "\x04"
     "5\r",
     {"<end>"},
     ""},
    {"end of input within a line is ignored", "5\x04\r\x04", {"5\n", "<end>"}, "5\n"},
    {"input ending within a line", "52", {"<end>"}, "52"},
};

class LineEditorTest : public ::testing::TestWithParam<Case> {};

TEST_P(LineEditorTest, LinesAndEcho) {
  const Case& c = GetParam();
  TypedBytes terminal(c.typed, c.utf8, c.column);
  EditedLineSource source(terminal, c.keys, c.utf8);
  EXPECT_EQ(lines_of(source), c.lines);
  EXPECT_EQ(terminal.shown, c.shown);
  // The end mark is not a line, and neither is text without Enter: "52" alone counts 0.
  EXPECT_EQ(source.lines(), c.lines.size() - 1);
}

// Test names may hold only ASCII letters, digits and underscores, so other characters become '_'.
// Names must still differ after that.
INSTANTIATE_TEST_SUITE_P(Table, LineEditorTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n;
  for (const char ch : std::string(info.param.name)) {
    n +=
        (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ? ch : '_';
  }
  return n;
});

// The number reader over typed lines: a line is edited only when a read
// needs it, so numbers later on the same line are taken without a new line.
TEST(EditedLineSource, ReadsAskForALineOnlyWhenTheyNeedOne) {
  TypedBytes terminal("523 3\r7\r", true, 60);
  EditedLineSource source(terminal, EditKeys{}, true);
  NumberReader reader(source);
  std::int32_t v = 0;
  ASSERT_EQ(reader.read(v), ReadResult::kNumber);
  EXPECT_EQ(v, 523);
  EXPECT_EQ(source.lines(), 1U);
  ASSERT_EQ(reader.read(v), ReadResult::kNumber);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(source.lines(), 1U) << "3 came with the first line";
  ASSERT_EQ(reader.read(v), ReadResult::kNumber);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(source.lines(), 2U);
  EXPECT_EQ(reader.read(v), ReadResult::kEnded);
}

}  // namespace
}  // namespace velundra
