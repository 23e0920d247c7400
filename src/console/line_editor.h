// The entry's own line editing. The terminal echoes nothing while we read
// keys ourselves, so a line is shown where and when a read takes it: keys
// typed ahead wait in order and appear on the prompt's row once its read
// begins. The same editing serves every console; only the keys and the
// screen behind it differ.
//
// The echo is the typed text itself, back, blank, back for an erase on the
// cursor's row, and, where the screen takes cursor controls, for an erase
// across a row's end or from its last column: up to the row where the erased
// character stands, to its column, and blank to the row's end. Without them
// a line stays on one row: where a character would reach the row's last
// column, the line so far moves to the start of the next row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard.h"
#include "console/number_reader.h"
#include "console/screen.h"

namespace velundra {

// The editing characters, as the terminal's own settings name them (0 to
// 255); -1 where a function is switched off there. DEL and Backspace always
// erase. Small enough to travel in two registers.
struct EditKeys {
  std::int16_t erase = 0x7F;
  std::int16_t kill = 0x15;
  std::int16_t werase = 0x17;
  std::int16_t eof = 0x04;
  // eof ends the input only together with the Enter after it, as in the
  // Windows console's own line mode (Ctrl-Z, Enter); before any other key it
  // is dropped.
  bool eof_needs_enter = false;
};

class LineEditor {
 public:
  enum class Outcome {
    kEditing,     // the line goes on
    kLineDone,    // Enter: line() holds the line and its '\n'
    kInputEnded,  // end of input on a line empty or of blanks only
  };

  // cursor_controls: the screen takes the cursor controls above; a line
  // then passes the row's end and wraps onto the next row. Without them a
  // line never reaches the row's last column, so that a backspace always
  // goes back over what it erases. The rows are the screen's as the
  // console gives them (the program's own where a terminal of any size
  // shows the program's screen).
  LineEditor(EditKeys keys, bool utf8, bool cursor_controls = false)
      : keys_(keys), utf8_(utf8), controls_(cursor_controls) {}

  // A new line starts at `column` (from 1; one past the last when a wrap is
  // pending) of rows `columns` wide.
  void begin(int column, int columns);

  // Takes one key (its first code and its bytes, in the terminal's charset)
  // and shows on `echo` what the screen must show for it.
  Outcome feed(const KeyPress& key, EchoScreen& echo);

  std::string_view line() const { return line_; }

 private:
  // Where a character of the line stands: the row counts from the line's
  // first, the column from 1.
  struct Place {
    int row;
    int column;
    int width;
    std::size_t offset;  // its first byte in line_
  };

  void edit(int code, std::string_view bytes, EchoScreen& echo);
  Outcome end_line(EchoScreen& echo);
  Outcome end_input() const;
  void take_text(std::string_view text, EchoScreen& echo);
  void append(std::string_view text, int width, EchoScreen& echo);
  bool to_next_row(int width, EchoScreen& echo);
  void erase_one(EchoScreen& echo);
  void move_to(int row, int column, EchoScreen& echo);
  bool blank_before_end() const;
  bool blank() const;

  EditKeys keys_;
  bool utf8_;
  bool controls_;
  std::string line_;
  std::vector<Place> places_;
  int start_column_ = 1;
  int columns_ = 80;
  // Where the next character goes; column_ is columns_ + 1 while a wrap is
  // pending (the cursor stays on the row's last column until then).
  int row_ = 0;
  int column_ = 1;
  bool eof_held_ = false;  // an eof that waits for its Enter (eof_needs_enter)
};

// What the key and screen behind a typed line must give.
class LineTerminal {
 public:
  virtual ~LineTerminal() = default;
  // The next key, waiting as long as needed; an ended key once the input
  // has ended. Its bytes stay valid until the next call.
  virtual KeyPress next_key() = 0;
  // Where a line is echoed, and the echo of one key complete: shown at once.
  virtual EchoScreen& echo() = 0;
  virtual void echoed() = 0;
  virtual int cursor_column() const = 0;
  virtual int columns() const = 0;
};

// Standard input as the number reader sees it when it is the terminal: whole
// lines, each edited and echoed while a read waits for it.
class EditedLineSource : public ByteSource {
 public:
  EditedLineSource(LineTerminal& terminal, EditKeys keys, bool utf8, bool cursor_controls = false)
      : terminal_(terminal), editor_(keys, utf8, cursor_controls) {}

  int next() override;

  // Lines handed over so far; each ended with an echoed Enter.
  unsigned lines() const { return lines_; }

 private:
  LineTerminal& terminal_;
  LineEditor editor_;
  std::string line_;
  std::size_t pos_ = 0;
  unsigned lines_ = 0;
  bool ended_ = false;
};

}  // namespace velundra
