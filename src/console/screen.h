// The screen operations over standard output, in one of three forms:
// - a terminal that takes control sequences: the program's 80 x 25 screen
//   (program_screen.h) shown at the terminal's size as a double buffer
//   (terminal_frame.h), its bytes formed at the output edge;
// - a terminal that takes none (TERM=dumb): the text alone, a move to column
//   1 a new line, and the cursor's column on the terminal's row followed;
// - a file or pipe: the same text as a transcript that reads line by line.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "console/ecma48_output.h"
#include "console/output_buffer.h"
#include "console/program_screen.h"
#include "console/terminal_frame.h"

namespace velundra {

// What the entry's line editor asks of the screen it echoes on, in the
// program's rows and columns (line_editor.h).
class EchoScreen {
 public:
  virtual void text(std::string_view character, int width) = 0;  // one character
  virtual void back() = 0;  // BS: one column back within the row
  virtual void up(int rows) = 0;
  virtual void to_column(int column) = 0;
  virtual void erase_to_end() = 0;
  virtual void line_break() = 0;

 protected:
  ~EchoScreen() = default;  // never deleted through the interface
};

class Screen final : public EchoScreen {
 public:
  static constexpr int kColumns = ProgramScreen::kColumns;
  static constexpr int kRows = ProgramScreen::kRows;

  enum class Kind {
    kTranscript,  // a file or pipe
    kPlain,       // a terminal that takes no control sequences
    kFramed,      // a terminal that takes them
  };
  struct Terminal {
    int rows = kRows;
    int columns = kColumns;
    bool utf8 = true;               // a character may take several bytes
    bool break_at_spaces = false;   // rows break at a blank where they can
    bool repaint_from_top = false;  // a repaint starts at the screen's first row
    // Where the output edge is not the ECMA-48 one: the terminal's own calls.
    TerminalOutput* output = nullptr;
  };

  Screen(OutputBuffer& out, Kind kind, const Terminal& terminal);
  explicit Screen(OutputBuffer& out, Kind kind = Kind::kTranscript)
      : Screen(out, kind, Terminal{}) {}
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  void clrscr();
  void gotoxy(int column, int row);  // off the 80 x 25 screen: ignored
  void delline();
  void write(std::string_view bytes);  // already in the terminal's charset

  // After a read: what it took, as it was written, where no echo showed it
  // (control bytes and bytes beyond ASCII as '?'), then
  // the line break that no Enter showed. echoed: what was typed shows here;
  // enter_shown: the read took a line whose Enter has moved the cursor down.
  void show_answer(std::string_view taken, bool echoed, bool enter_shown);

  // The echo of a typed line.
  void text(std::string_view character, int width) override;
  void back() override;
  void up(int rows) override;
  void to_column(int column) override;
  void erase_to_end() override;
  void line_break() override { write("\n"); }

  bool at_line_start() const { return at_line_start_; }
  // The cursor's place and the width of the rows a typed line goes on. The
  // column is one past the last while a wrap is pending there. On a terminal
  // with control sequences these are the program's screen's, whatever the
  // terminal's size; without them the terminal's own row (the program's
  // width at most).
  int column() const;
  int row() const { return model_ ? model_->row() : 1; }
  int columns() const;

  // Sends what is pending, bytes and calls alike.
  void flush() {
    out_.flush();
    if (terminal_.output != nullptr) terminal_.output->flush();
  }

  // Draws everything again, after something else wrote over the screen, at
  // the terminal's new size. Nothing without control sequences.
  void repaint(int rows, int columns);
  int terminal_rows() const { return frame_ ? frame_->rows() : terminal_.rows; }
  int terminal_columns() const { return frame_ ? frame_->columns() : terminal_.columns; }

  bool framed() const { return frame_.has_value(); }
  // The program's screen where there is one (tests look at it).
  const ProgramScreen* program_screen() const { return model_ ? &*model_ : nullptr; }
  const TerminalFrame* frame() const { return frame_ ? &*frame_ : nullptr; }

 private:
  void put_text(ProgramScreen& model, std::string_view bytes);
  static std::size_t put_ascii_run(ProgramScreen& model, std::string_view bytes);
  std::size_t put_character(ProgramScreen& model, std::string_view bytes) const;
  void follow(int width);  // the plain terminal's column after a character
  void follow_plain(std::string_view bytes);
  void present() {
    if (frame_ && model_) frame_->present(*model_);
  }

  OutputBuffer& out_;
  const Kind kind_;
  const Terminal terminal_;
  Ecma48Output ecma48_;
  std::optional<ProgramScreen> model_;
  std::optional<TerminalFrame> frame_;
  bool at_line_start_ = true;
  // A plain terminal's cursor: its column from 0, terminal_.columns while a
  // wrap is pending.
  int plain_column_ = 0;
};

}  // namespace velundra
