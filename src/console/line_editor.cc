#include "console/line_editor.h"

namespace velundra {

namespace {

constexpr int kEnter = 13;
constexpr int kTab = 9;
constexpr int kBackspace = 8;
constexpr int kDel = 0x7F;

// "\b \b": back one column, blank it, back again.
constexpr std::string_view kRubOut = "\b \b";

bool is_key(int code, int setting) { return setting >= 0 && code == setting; }

// A code the line takes as text: not a control character of either set.
bool is_text(int code) { return (code >= 0x20 && code < 0x7F) || code >= 0xA0; }

}  // namespace

void LineEditor::begin(int column, int columns) {
  line_.clear();
  room_ = columns > column ? columns - column : 0;
}

void LineEditor::erase_one(std::string& echo) {
  if (line_.empty()) return;
  std::size_t n = line_.size() - 1;
  if (utf8_) {
    while (n > 0 && (static_cast<unsigned char>(line_[n]) & 0xC0) == 0x80) --n;
  }
  line_.resize(n);
  ++room_;
  echo += kRubOut;
}

bool LineEditor::blank_before_end() const { return !line_.empty() && line_.back() == ' '; }

LineEditor::Outcome LineEditor::feed(const TypedKey& key, std::string& echo) {
  const int code = key.code;
  if (code == kEnter) {
    line_ += '\n';
    echo += '\n';
    return Outcome::kLineDone;
  }
  if (is_key(code, keys_.eof)) {
    // As at a terminal: end of input only on an empty line.
    return line_.empty() ? Outcome::kInputEnded : Outcome::kEditing;
  }
  if (is_key(code, keys_.erase) || code == kDel || code == kBackspace) {
    erase_one(echo);
  } else if (is_key(code, keys_.kill)) {
    while (!line_.empty()) erase_one(echo);
  } else if (is_key(code, keys_.werase)) {
    while (blank_before_end()) erase_one(echo);
    while (!line_.empty() && !blank_before_end()) erase_one(echo);
  } else if (code == kTab || is_text(code)) {
    if (room_ == 0) return Outcome::kEditing;  // the row is full: the key is refused
    // A byte that is no UTF-8 character on its own is no text: the line stays
    // whole characters, so an erase takes back exactly one.
    if (utf8_ && key.bytes.size() == 1 && static_cast<unsigned char>(key.bytes[0]) >= 0x80)
      return Outcome::kEditing;
    const std::string_view text = code == kTab ? std::string_view(" ") : key.bytes;
    line_ += text;
    echo += text;
    --room_;
  }
  // Anything else (a control character, a cursor or function key) is ignored.
  return Outcome::kEditing;
}

int EditedLineSource::next() {
  while (pos_ == line_.size()) {
    if (ended_) return kEnd;
    editor_.begin(terminal_.cursor_column(), terminal_.columns());
    std::string echo;
    for (;;) {
      TypedKey key;
      if (!terminal_.next_key(key)) {
        ended_ = true;
        break;
      }
      echo.clear();
      const LineEditor::Outcome outcome = editor_.feed(key, echo);
      if (!echo.empty()) terminal_.show(echo);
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
