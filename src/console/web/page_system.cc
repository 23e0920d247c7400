#include "console/web/page_system.h"

#include <ctime>

#include "console/screen_copy.h"
#include "console/web/page_bridge.h"

namespace velundra {

namespace {

// The widget's size, within what a screen copy keeps; where the page gives
// none, the program's own screen.
void widget_size(int& rows, int& columns) {
  int r = 0, c = 0;
  page::screen_size(r, c);
  if (r > 0 && c > 0) {
    rows = r < 200 ? r : 200;
    columns = c < 500 ? c : 500;
  }
}

}  // namespace

void WidgetSink::write(std::string_view bytes) { page::write_screen(bytes.data(), bytes.size()); }

PageSystem::PageSystem() {
  // Both streams are the widget, which takes control sequences, in UTF-8.
  streams_.out_terminal = true;
  streams_.in_terminal = true;
  streams_.waits = true;
  streams_.typed_entry = true;
  widget_size(streams_.rows, streams_.columns);
  // The entry is shown nowhere else.
  parts_ = {&streams_, &screen_, nullptr, &no_input_, &keys_};
}

void PageSystem::enter_key_mode(RunConsole& console) {
  console_ = &console;
  keys_.on_resize(&PageSystem::on_resize, this);
}

void PageSystem::on_resize(void* self) {
  auto* s = static_cast<PageSystem*>(self);
  ScreenCopy* copy = s->console_->screen_copy();
  if (copy == nullptr) return;
  int rows = copy->rows();
  int columns = copy->columns();
  widget_size(rows, columns);
  copy->resize(rows, columns);
  s->console_->repaint();
}

void PageSystem::tone(int hz, int ms) {
  // The tone is queued and nothing waits: the page's audio keeps the time.
  if (hz > 0) page::click(hz, ms);
}

std::uint32_t PageSystem::clock_seconds() { return static_cast<std::uint32_t>(std::time(nullptr)); }

void PageSystem::end(int status) { page::end_run(status); }

}  // namespace velundra
