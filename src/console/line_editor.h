// The entry's own line editing. The terminal echoes nothing while we read
// keys ourselves, so a line is shown where and when a read takes it: keys
// typed ahead wait in order and appear on the prompt's row once its read
// begins. The same editing serves every console; only the keys and the
// screen behind it differ.
//
// The echo is the typed text itself, "\b \b" (back, blank, back) for an
// erase on the cursor's row, and, where the terminal takes cursor controls,
// for an erase across a row's end or from its last column:
//   CR            to the row's start, out of a pending wrap: first
//   CUU  ESC[nA   up n rows, to the row where the erased character stands
//   CHA  ESC[nG   to column n of the row
//   EL   ESC[K    blank from the cursor to the row's end
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/number_reader.h"

namespace velundra {

// The editing characters, as the terminal's own settings name them; -1 where
// a function is switched off there. DEL and Backspace always erase.
struct EditKeys {
  int erase = 0x7F;
  int kill = 0x15;
  int werase = 0x17;
  int eof = 0x04;
};

// One key as the keyboard gave it.
struct TypedKey {
  // The first code: a character code, or 0 for a key without one (cursor and
  // function keys, Alt forms, sequences we do not know).
  int code = 0;
  // The bytes the key came as, in the terminal's charset.
  std::string_view bytes;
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
  // console gives them (the program's own where the screen's copy shows
  // them on a terminal of any size).
  LineEditor(EditKeys keys, bool utf8, bool cursor_controls = false)
      : keys_(keys), utf8_(utf8), controls_(cursor_controls) {}

  // A new line starts at `column` (from 1; one past the last when a wrap is
  // pending) of rows `columns` wide.
  void begin(int column, int columns);

  // Takes one key and appends to `echo` what the screen must show for it.
  Outcome feed(const TypedKey& key, std::string& echo);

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

  void take_text(std::string_view text, std::string& echo);
  void append(std::string_view text, int width, std::string& echo);
  void erase_one(std::string& echo);
  void move_to(int row, int column, std::string& echo);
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
};

// What the key and screen behind a typed line must give.
class LineTerminal {
 public:
  virtual ~LineTerminal() = default;
  // The next key, waiting as long as needed; false once the input has ended.
  virtual bool next_key(TypedKey& key) = 0;
  // Shows echo at the cursor, at once.
  virtual void show(std::string_view echo) = 0;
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
