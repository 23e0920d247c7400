#include "console/web/console-web.h"

#include <ctime>

#include "console/web/page_system.h"

namespace velundra {

void WidgetSink::write(std::string_view bytes) { page::write_screen(bytes.data(), bytes.size()); }

PageSystem::PageSystem() {
  // Both streams are the widget, which takes control sequences, in UTF-8.
  streams_.out_terminal = true;
  streams_.in_terminal = true;
  streams_.waits = true;
  streams_.typed_entry = true;
  // The entry is shown nowhere else.
  parts_ = {&streams_, &screen_, nullptr, &no_input_, &keys_};
}

void PageSystem::tone(int hz, int ms) {
  // The tone is queued and nothing waits: the page's audio keeps the time.
  if (hz > 0) page::click(hz, ms);
}

std::uint32_t PageSystem::clock_seconds() { return static_cast<std::uint32_t>(std::time(nullptr)); }

void PageSystem::end(int status) { page::end_run(status); }

}  // namespace velundra
