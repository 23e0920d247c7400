#include "console/screen.h"

#include <algorithm>
#include <string>

#include "console/char_width.h"
#include "shared/utf8.h"

namespace velundra {

Screen::Screen(OutputBuffer& out, Kind kind, const Terminal& terminal)
    : out_(out), kind_(kind), terminal_(terminal), ecma48_(out) {
  if (kind_ != Kind::kFramed) return;
  model_.emplace();
  frame_.emplace(terminal_.rows, terminal_.columns, terminal_.break_at_spaces,
                 terminal_.output != nullptr ? *terminal_.output : ecma48_);
}

int Screen::column() const {
  if (model_) return model_->wrap_pending() ? kColumns + 1 : model_->column();
  return kind_ == Kind::kPlain ? plain_column_ + 1 : 1;
}

int Screen::columns() const {
  return kind_ == Kind::kPlain ? std::min(std::max(terminal_.columns, 1), kColumns) : kColumns;
}

void Screen::clrscr() {
  if (!model_) return;
  model_->clear();
  present();
}

void Screen::gotoxy(int column, int row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  if (!model_) {
    if (column == 1 && !at_line_start_) write("\n");
    return;
  }
  model_->move(column, row);
  present();
}

void Screen::delline() {
  if (!model_) return;
  model_->delete_line();
  present();
}

void Screen::follow(int width) {
  const int w = std::max(terminal_.columns, 1);
  if (plain_column_ >= w || (plain_column_ > 0 && plain_column_ + width > w)) plain_column_ = 0;
  plain_column_ = std::min(plain_column_ + width, w);
}

// The printable ASCII at the front of bytes, at once; how many bytes.
std::size_t Screen::put_ascii_run(ProgramScreen& model, std::string_view bytes) {
  std::size_t n = 1;
  while (n < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[n]);
    if (c < 0x20 || c >= 0x7F) break;
    ++n;
  }
  model.put_ascii(bytes.substr(0, n));
  return n;
}

// The character at the front of bytes, which begins with a byte beyond
// ASCII; how many bytes it took.
std::size_t Screen::put_character(ProgramScreen& model, std::string_view bytes) const {
  const auto b = static_cast<unsigned char>(bytes[0]);
  const std::size_t length = terminal_.utf8 ? utf8_length(b) : 1;
  std::size_t have = 1;
  while (have < length && have < bytes.size() &&
         utf8_continues(static_cast<unsigned char>(bytes[have])))
    ++have;
  if (terminal_.utf8 && (length == 0 || have < length)) {
    // No whole character: a replacement character in its place, so that
    // the terminal's reading of the bytes after it stays in step.
    model.put("\xef\xbf\xbd", 1);
    return have;
  }
  const std::string_view character = bytes.substr(0, have);
  const int width = character_width(character, terminal_.utf8);
  // A mark on the character before has no cell of its own.
  if (width > 0) model.put(character, width);
  return have;
}

// Text for the program's screen: characters, line breaks and CR; no other
// control takes a place.
void Screen::put_text(ProgramScreen& model, std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\n') {
      model.line_feed();
      present();  // each row reaches the terminal before it may scroll away
      ++i;
    } else if (b == '\r') {
      model.to_column(1);
      ++i;
    } else if (b < 0x20 || b == 0x7F) {
      ++i;
    } else if (b < 0x80) {
      i += put_ascii_run(model, bytes.substr(i));
    } else {
      i += put_character(model, bytes.substr(i));
    }
  }
}

// A plain terminal's cursor after the bytes, as the terminal moves it.
void Screen::follow_plain(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\n' || b == '\r') {
      plain_column_ = 0;
    } else if (b == '\b') {
      if (plain_column_ > 0 && plain_column_ < terminal_.columns) --plain_column_;
    } else if (b >= 0x20 && b != 0x7F && !(terminal_.utf8 && utf8_continues(b))) {
      const std::size_t n = terminal_.utf8 ? std::max<std::size_t>(utf8_length(b), 1) : 1;
      const int width = character_width(bytes.substr(i, n), terminal_.utf8);
      if (width > 0) follow(width);
    }
  }
}

void Screen::write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (model_) {
    put_text(*model_, bytes);
    present();
  } else {
    out_.append(bytes);
    if (kind_ == Kind::kPlain) follow_plain(bytes);
  }
  at_line_start_ = bytes.back() == '\n';
}

void Screen::text(std::string_view character, int width) {
  if (!model_) {
    write(character);
    return;
  }
  model_->put(character, width);
  at_line_start_ = false;
  present();
}

void Screen::back() {
  if (!model_) {
    write("\b");
    return;
  }
  model_->back();
  present();
}

void Screen::up(int rows) {
  if (!model_) return;
  model_->up(rows);
  present();
}

void Screen::to_column(int column) {
  if (!model_) return;
  model_->to_column(column);
  present();
}

void Screen::erase_to_end() {
  if (!model_) return;
  model_->erase_to_end();
  present();
}

void Screen::show_answer(std::string_view taken, bool echoed, bool enter_shown) {
  if (!echoed && !taken.empty()) {
    // Only printable ASCII: what a file holds never reaches the terminal as
    // a control. A narrow terminal wraps it like any text.
    std::string shown;
    for (const char ch : taken) {
      const auto b = static_cast<unsigned char>(ch);
      shown += b >= 0x20 && b < 0x7F ? ch : '?';
    }
    write(shown);
  }
  if (echoed && enter_shown) return;
  if (!at_line_start_) write("\n");
}

void Screen::repaint(int rows, int columns) {
  if (frame_ && model_) frame_->redraw(*model_, rows, columns, terminal_.repaint_from_top);
}

}  // namespace velundra
