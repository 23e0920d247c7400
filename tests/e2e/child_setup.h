// What a forked child does before it becomes the program: a clean signal
// state, no core files, and the environment of a UTF-8 terminal of 80x25.
#pragma once

namespace velundra::e2e {

// Default dispositions and an empty mask, whatever the test runner set.
void reset_signals();

// Replaces the child with the program under test; _exit(127) if that fails.
[[noreturn]] void exec_program();

}  // namespace velundra::e2e
