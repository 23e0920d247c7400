// What a forked child does before it becomes the program: a clean signal
// state, no core files, and the environment of a UTF-8 terminal of 80x25.
#pragma once

#include <string>
#include <vector>

namespace velundra::e2e {

// Default dispositions and an empty mask, whatever the test runner set.
void reset_signals();

// The program under test runs under an emulator (VELUNDRA_TEST_LAUNCHER).
bool program_is_emulated();

// localedef's option for locale files in the byte order of the program under
// test, "--little-endian" or "--big-endian", as its ELF header says: under an
// emulator it need not be this machine's, and a C library reads no other.
const char* program_locale_byte_order();

// Replaces the child with the program under test, given these arguments;
// _exit(127) if that fails. environment: "NAME=value" entries that replace
// or add to the usual ones ("NAME" alone removes one).
// ignored: signals the program is started with ignored, as a parent's
// trap '' SIG leaves them.
[[noreturn]] void exec_program(const std::vector<std::string>& arguments = {},
                               const std::vector<std::string>& environment = {},
                               const std::vector<int>& ignored = {});

}  // namespace velundra::e2e
