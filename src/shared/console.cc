/*
 * Holds the console pointer, not owned and null until set_console() runs.
 */
#include "shared/console.h"

namespace velundra {

namespace detail {
Console* current_console = nullptr;
}

void set_console(Console* c) { detail::current_console = c; }

}  // namespace velundra
