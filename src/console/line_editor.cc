#include "console/line_editor.h"

#include "console/char_width.h"
#include "shared/pc_keys.h"

namespace velundra {

namespace {

constexpr int kEnter = kKeyEnter;
constexpr int kTab = kKeyTab;
constexpr int kBackspace = kKeyBackspace;
constexpr int kDel = kKeyDel;

bool is_key(int code, int setting) { return setting >= 0 && code == setting; }

// A code the line takes as text: not a control character of either set.
bool is_text(int code) { return (code >= 0x20 && code < 0x7F) || code >= 0xA0; }

}  // namespace

void LineEditor::begin(int column, int columns) {
  line_.clear();
  places_.clear();
  columns_ = columns > 0 ? columns : 1;
  start_column_ = column < 1 ? 1 : column > columns_ ? columns_ + 1 : column;
  row_ = 0;
  column_ = start_column_;
  eof_held_ = false;
}

// Without cursor controls: the line so far is blanked on its row and
// written again at the start of the next, where it and a character of
// `width` fit before that row's last column. False where they do not.
bool LineEditor::to_next_row(int width, EchoScreen& echo) {
  int used = 0;
  for (const Place& p : places_) used += p.width;
  if (1 + used + width > columns_) return false;
  for (int k = 0; k < used; ++k) echo.back();
  for (int k = 0; k < used; ++k) echo.text(" ", 1);
  echo.line_break();
  row_ = 0;  // the line's first row is now this one
  column_ = 1;
  for (std::size_t k = 0; k < places_.size(); ++k) {
    Place& p = places_[k];
    const std::size_t end = k + 1 < places_.size() ? places_[k + 1].offset : line_.size();
    echo.text(std::string_view(line_).substr(p.offset, end - p.offset), p.width);
    p.row = row_;
    p.column = column_;
    column_ += p.width;
  }
  start_column_ = 1;
  return true;
}

void LineEditor::append(std::string_view text, int width, EchoScreen& echo) {
  if (controls_) {
    // What does not fit goes to the next row, as the terminal puts it.
    if (column_ + width - 1 > columns_ && column_ > 1) {
      ++row_;
      column_ = 1;
    }
  } else if (column_ + width > columns_ && !to_next_row(width, echo)) {
    return;  // not even a row of its own has room for the line: the key is refused
  }
  places_.push_back({row_, column_, width, line_.size()});
  line_ += text;
  echo.text(text, width);
  column_ += width;
}

void LineEditor::move_to(int row, int column, EchoScreen& echo) {
  if (row < row_) echo.up(row_ - row);
  echo.to_column(column);
  row_ = row;
  column_ = column;
}

void LineEditor::erase_one(EchoScreen& echo) {
  if (places_.empty()) return;
  const Place erased = places_.back();
  places_.pop_back();
  line_.resize(erased.offset);
  if (erased.row == row_ && column_ <= columns_) {
    // Right before the cursor on its row: back over it, blank it, back.
    for (int k = 0; k < erased.width; ++k) echo.back();
    for (int k = 0; k < erased.width; ++k) echo.text(" ", 1);
    for (int k = 0; k < erased.width; ++k) echo.back();
    row_ = erased.row;
    column_ = erased.column;
  } else {
    // On the row above, or in the last column with a wrap pending, where a
    // backspace is not the same on every terminal.
    move_to(erased.row, erased.column, echo);
    echo.erase_to_end();
  }
  // The cursor goes where the next character will: after the one before, or
  // on the row above when a wide character left that row's last column.
  int row = 0;
  int column = start_column_;
  if (!places_.empty()) {
    row = places_.back().row;
    column = places_.back().column + places_.back().width;
  }
  if (column > columns_) {
    ++row;
    column = 1;
  }
  if (row != row_ || column != column_) move_to(row, column, echo);
}

bool LineEditor::blank_before_end() const { return !line_.empty() && line_.back() == ' '; }

bool LineEditor::blank() const { return line_.find_first_not_of(' ') == std::string::npos; }

void LineEditor::take_text(std::string_view text, EchoScreen& echo) {
  // A byte that is no UTF-8 character on its own is no text: the line stays
  // whole characters, so an erase takes back exactly one.
  if (utf8_ && text.size() == 1 && static_cast<unsigned char>(text[0]) >= 0x80) return;
  // A combining mark would go onto the character before: no text of its own.
  const int width = character_width(text, utf8_);
  if (width > 0) append(text, width, echo);
}

void LineEditor::edit(int code, std::string_view bytes, EchoScreen& echo) {
  if (is_key(code, keys_.erase) || code == kDel || code == kBackspace) {
    erase_one(echo);
  } else if (is_key(code, keys_.kill)) {
    while (!line_.empty()) erase_one(echo);
  } else if (is_key(code, keys_.werase)) {
    while (blank_before_end()) erase_one(echo);
    while (!line_.empty() && !blank_before_end()) erase_one(echo);
  } else if (code == kTab || is_text(code)) {
    take_text(code == kTab ? std::string_view(" ") : bytes, echo);
  }
  // Anything else (a control character, a cursor or function key) is ignored.
}

LineEditor::Outcome LineEditor::end_line(EchoScreen& echo) {
  // A line of nothing but blanks answers nothing: the cursor stays where it
  // is, after the prompt, and the line goes on.
  if (blank()) return Outcome::kEditing;
  line_ += '\n';
  echo.line_break();
  return Outcome::kLineDone;
}

// As at a terminal: end of input only on a line empty or of blanks.
LineEditor::Outcome LineEditor::end_input() const {
  return blank() ? Outcome::kInputEnded : Outcome::kEditing;
}

LineEditor::Outcome LineEditor::feed(const KeyPress& key, EchoScreen& echo) {
  const int code = key.codes[0];
  // The key after a held eof: Enter completes it, any other drops it and
  // counts as itself.
  const bool after_eof = eof_held_;
  eof_held_ = false;
  if (code == kEnter) return after_eof ? end_input() : end_line(echo);
  if (is_key(code, keys_.eof)) {
    eof_held_ = keys_.eof_needs_enter;
    return eof_held_ ? Outcome::kEditing : end_input();
  }
  edit(code, key.bytes, echo);
  return Outcome::kEditing;
}

int EditedLineSource::next() {
  while (pos_ == line_.size()) {
    if (ended_) return kEnd;
    editor_.begin(terminal_.cursor_column(), terminal_.columns());
    for (;;) {
      const KeyPress key = terminal_.next_key();
      if (key.ended) {
        ended_ = true;
        break;
      }
      const LineEditor::Outcome outcome = editor_.feed(key, terminal_.echo());
      terminal_.echoed();
      if (outcome == LineEditor::Outcome::kInputEnded) {
        ended_ = true;
        break;
      }
      if (outcome == LineEditor::Outcome::kLineDone) {
        line_.assign(editor_.line());
        pos_ = 0;
        ++lines_;
        break;
      }
    }
  }
  return static_cast<unsigned char>(line_[pos_++]);
}

}  // namespace velundra
