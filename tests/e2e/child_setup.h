// What a forked child does before it becomes the program: a clean signal
// state, no core files, and the environment of a UTF-8 terminal of 80x25.
#pragma once

#include <string>
#include <vector>

namespace velundra::e2e {

// Default dispositions and an empty mask, whatever the test runner set.
void reset_signals();

// Replaces the child with the program under test, given these arguments;
// _exit(127) if that fails. environment: "NAME=value" entries that replace
// or add to the usual ones ("NAME" alone removes one).
// ignored: signals the program is started with ignored, as a parent's
// trap '' SIG leaves them.
[[noreturn]] void exec_program(const std::vector<std::string>& arguments = {},
                               const std::vector<std::string>& environment = {},
                               const std::vector<int>& ignored = {});

}  // namespace velundra::e2e
