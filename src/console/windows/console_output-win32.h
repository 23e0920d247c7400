// Writes the program's output, UTF-8 with the screen's ECMA-48 sequences, to
// standard output: to a console as UTF-16, its sequences either passed on or
// turned into console calls; to a file or pipe as the bytes they are.
#pragma once

#include <string_view>

namespace velundra {

// False with the system's error code when the bytes could not be written.
bool write_standard_output(std::string_view bytes, unsigned long& error);
// The same bytes on the console's screen beside a redirected standard output.
bool write_console_screen(std::string_view bytes, unsigned long& error);

// The console's bell, when the console is there to ring it.
void ring_console_bell();

}  // namespace velundra
