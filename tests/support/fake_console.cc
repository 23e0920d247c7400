/*
 * Resets the shared state, then keeps a test console installed for the scope's lifetime.
 */
#include "support/fake_console.h"

#include "shared/state.h"

namespace velundra::testing {

ConsoleScope::ConsoleScope() {
  reset_state();
  set_console(&console_);
}

ConsoleScope::~ConsoleScope() { set_console(nullptr); }

}  // namespace velundra::testing
