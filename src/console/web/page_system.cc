#include "console/web/page_system.h"

#include <ctime>

#include "console/web/page_bridge.h"

namespace velundra {

namespace {

// The widget's size as the page chose it for the visible viewport, within
// what the screen is laid out for; where the page gives none, the size stays.
bool widget_size(int& rows, int& columns) {
  int r = 0, c = 0;
  page::screen_size(r, c);
  if (r > 0 && c > 0) {
    rows = r < ProgramScreen::kMaxTerminalRows ? r : ProgramScreen::kMaxTerminalRows;
    columns = c < TerminalFrame::kMaxColumns ? c : TerminalFrame::kMaxColumns;
  }
  return true;
}

}  // namespace

void WidgetSink::write(std::string_view bytes) {
  page::write_screen(bytes.data(), bytes.size());
  lines_.tell_screen();
}

PageSystem::PageSystem() {
  // Both streams are the widget, which takes control sequences, in UTF-8.
  streams_.out_terminal = true;
  streams_.in_terminal = true;
  streams_.waits = true;
  streams_.typed_entry = true;
  // A phone's narrow widget reads best with the rows broken between words.
  streams_.break_at_spaces = true;
  // The page rebuilds the widget's scrollback of the rows that left the
  // screen at a resize (page.js); the redraw brings the screen's own rows.
  streams_.repaint_from_top = true;
  widget_size(streams_.rows, streams_.columns);
  // The entry is shown nowhere else.
  parts_ = {&streams_,    &screen_, nullptr, &no_input_, &keys_,
            &widget_size, nullptr,  nullptr, &lines_};
}

void PageSystem::tone(int hz, int ms) {
  // The tone is queued and nothing waits: the page's audio keeps the time.
  if (hz > 0) page::click(hz, ms);
}

std::uint32_t PageSystem::clock_seconds() { return static_cast<std::uint32_t>(std::time(nullptr)); }

void PageSystem::end(int status) { page::end_run(status); }

}  // namespace velundra
