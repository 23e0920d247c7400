/*
 * Keeps the current console and gives reports their default output.
 */
#include "shared/console.h"

#include <cstddef>

namespace velundra {

namespace detail {
// Null until set_console runs, which must precede console() and tik().
Console* current_console = nullptr;
}

void Console::put(const ReportLine& line) {
  char text[kReportLineRoom];
  // The returned end minus text is the length.
  write(std::string_view(text, static_cast<std::size_t>(form_report_line(text, line) - text)));
}

void set_console(Console* c) { detail::current_console = c; }

}  // namespace velundra
