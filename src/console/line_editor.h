// The entry's own line editing. The terminal echoes nothing while we read
// keys ourselves, so a line is shown where and when a read takes it: keys
// typed ahead wait in order and appear on the prompt's row once its read
// begins. The same editing serves every console; only the keys and the
// screen behind it differ.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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
    kInputEnded,  // end of input on an empty line
  };

  LineEditor(EditKeys keys, bool utf8) : keys_(keys), utf8_(utf8) {}

  // A new line starts at `column` (from 1) of a row `columns` wide. It never
  // reaches the last column, so the cursor never waits at the row's end and
  // an erase always goes back over what it erases.
  void begin(int column, int columns);

  // Takes one key and appends to `echo` what the screen must show for it.
  Outcome feed(const TypedKey& key, std::string& echo);

  std::string_view line() const { return line_; }

 private:
  void erase_one(std::string& echo);
  bool blank_before_end() const;

  EditKeys keys_;
  bool utf8_;
  std::string line_;
  int room_ = 0;  // characters that still fit on the row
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
  EditedLineSource(LineTerminal& terminal, EditKeys keys, bool utf8)
      : terminal_(terminal), editor_(keys, utf8) {}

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
