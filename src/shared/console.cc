#include "shared/console.h"

namespace velundra {

namespace {
Console* current = nullptr;
}

void set_console(Console* c) { current = c; }

Console& console() { return *current; }

}  // namespace velundra
