// The program's screen on a terminal of changing size, read back through
// libvterm: the entry's operations (rows moved to, deleted, prompts and
// report lines written), keys typed into the line editor, and resizes each
// followed by the repaint. After every step the terminal must show exactly
// the frame the screen believes it sent, the cursor where the frame's
// stands, and only a resize may draw the whole screen again. As in the
// program, nothing is written over what a row already holds.
// Input layout: byte 0 the terminal's first width, byte 1 its height, then
// one step a byte (or two, for a row, a text, a size).
#include <vterm.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/decoding_keyboard.h"
#include "console/key_decoder.h"
#include "console/line_editor.h"
#include "console/output_buffer.h"
#include "console/screen.h"
#include "console/string_sink.h"
#include "fuzz_check.h"
#include "support/vterm_text.h"

namespace {

using velundra::Screen;
using velundra::testing::cell_text;

constexpr std::string_view kTexts[] = {
    "Velundra programının işlem bölümü\n",
    "Yalnız   5  a ş a m a d a   ulaşılabilecekse sayıya ulaşıyor.\n",
    "Ulasilmasi gereken 3 basamaklı sayı (rasgele için 0 girin):",
    "1 . rakamı girin (rasgele için 0 girin):",
    "6. sayıyı girin (25,40,50,60,75,90,100 gibi birşey) (rasgele için 0 girin):",
    "komb.:988, (+)islem: 75+7=82 82*2=164 164+9=173 173*3=519 519+4=523 \n",
    "komb.:656100, (*)islem: 100*9=900 900*9=8100 8100*9=72900 72900*9=656100 9*1=9 \n",
    "523",
    "\n",
    "\xef\xbc\x92\xef\xbc\x92",  // two fullwidth digits
};

// The keys the line editor is given: text, wide text, erases, kill, word
// erase, Enter.
constexpr std::string_view kKeys[] = {"3", " ", "7", "\xef\xbc\x92", "\x7f", "\x15", "\x17", "\r"};

class Terminal {
 public:
  Terminal(int rows, int columns) : rows_(rows), columns_(columns) {
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~Terminal() { vterm_free(vt_); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // As through a terminal's output processing: LF gets its CR.
  void write(std::string_view bytes) {
    std::string processed;
    for (const char c : bytes) {
      if (c == '\n') processed += '\r';
      processed += c;
    }
    vterm_input_write(vt_, processed.data(), processed.size());
  }
  void resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_, rows, columns);
  }
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (int r = 0; r < rows_; ++r) {
      std::string row;
      int before = 1;  // the width of the cell before
      for (int c = 0; c < columns_; ++c) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
        // A right half holds no text of its own; libvterm keeps one whose
        // left half was written over, which a terminal shows blank.
        if (cell.chars[0] == static_cast<std::uint32_t>(-1)) {
          if (before != 2) row += ' ';
          before = 1;
          continue;
        }
        const std::string text = cell_text(cell);
        // A blank libvterm left two columns wide shows as two blanks.
        row += text == " " && cell.width == 2 ? "  " : text;
        before = cell.width;
      }
      while (!row.empty() && row.back() == ' ') row.pop_back();
      out.push_back(row);
    }
    return out;
  }
  VTermPos cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  int rows_;
  int columns_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  int columns = 2 + data[0] % 129;  // libvterm takes no wide character on one column
  int rows = 1 + data[1] % 45;
  velundra::testing::StringSink sink;
  velundra::OutputBuffer buffer(sink);
  Screen screen(buffer, Screen::Kind::kFramed, {rows, columns, true, (data[0] & 0x80) != 0});
  Terminal terminal(rows, columns);
  velundra::LineEditor editor(velundra::EditKeys{}, true, true);
  std::size_t sent = 0;
  const auto take_output = [&] {
    buffer.flush();
    const std::string all = sink.written();
    std::string out = all.substr(sent);
    sent = all.size();
    return out;
  };
  screen.clrscr();
  terminal.write(take_output());
  bool editing = false;

  for (std::size_t i = 2; i < size; ++i) {
    const std::uint8_t op = data[i];
    const std::uint8_t arg = i + 1 < size ? data[i + 1] : 0;
    bool moved = true;  // the program wrote: a line typed next starts anew
    bool redrawn = false;
    const int row_before = screen.row();
    const int column_before = screen.column();
    switch (op % 8) {
      case 0:
        columns = 2 + arg % 129;
        rows = 1 + (arg / 2) % 45;
        ++i;
        terminal.resize(rows, columns);
        screen.repaint(rows, columns);
        moved = false;
        redrawn = true;
        break;
      case 1:
        // As the entry asks a number: its row blanked before the prompt
        // (terminals differ on a character written over half a wide one).
        screen.gotoxy(1, 1 + arg % Screen::kRows);
        screen.delline();
        ++i;
        break;
      case 2:
        screen.delline();
        break;
      case 3:
        screen.write(kTexts[arg % (sizeof kTexts / sizeof kTexts[0])]);
        ++i;
        break;
      default: {
        if (!editing) {
          editor.begin(screen.column(), Screen::kColumns);
          editing = true;
        }
        const std::string_view bytes = kKeys[(op / 8) % (sizeof kKeys / sizeof kKeys[0])];
        const velundra::DecodedKey k =
            velundra::decode_key(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                 velundra::kEscWaitMs, true);
        const velundra::KeyPress key = velundra::key_press(k, bytes);
        if (editor.feed(key, screen) != velundra::LineEditor::Outcome::kEditing) editing = false;
        moved = false;
        break;
      }
    }
    if (moved) editing = false;
    const std::string out = take_output();
    // A needless redraw is a finding: only a new size draws everything, or
    // a cursor gone back, maybe above the terminal's first row, or a row
    // deleted under it (its place on the row may come earlier).
    const bool back = screen.row() < row_before ||
                      (screen.row() == row_before && screen.column() < column_before);
    if (!redrawn && !back && op % 8 != 1 && op % 8 != 2)
      FUZZ_CHECK(out.find("\x1b[2J") == std::string::npos);
    terminal.write(out);
    const velundra::TerminalFrame& frame = *screen.frame();
    const std::vector<std::string> shown = terminal.rows();
    for (int r = 1; r <= rows; ++r)
      FUZZ_CHECK(shown[static_cast<std::size_t>(r - 1)] == frame.shown(r));
    const VTermPos at = terminal.cursor();
    FUZZ_CHECK(at.row + 1 == frame.cursor_row());
    // A wrap pending after a wide character leaves libvterm's cursor on its
    // left half, xterm's on the last column.
    if (frame.cursor_column() <= columns) FUZZ_CHECK(at.col + 1 == frame.cursor_column());
  }
  return 0;
}
