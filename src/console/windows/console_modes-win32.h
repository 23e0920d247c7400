// The console's modes: noted at start, output switched to virtual-terminal
// processing where the console has it, input to single keys after the entry,
// and put back as found on every way out: the end of the run, a failed write,
// Ctrl-C, Ctrl-Break and the closing of the window.
#pragma once

namespace velundra {

// Notes the modes of the console behind standard output and of the console's
// input, turns on virtual-terminal output where it can and installs the
// handler for Ctrl-C, Ctrl-Break and closing. Harmless without a console.
void take_console();

// Standard output is a console.
bool output_is_console();
// The console's input (a HANDLE), or null when the program has no console.
void* console_input();
// The console behind standard output takes ECMA-48 sequences itself.
bool output_takes_sequences();

// The console's input from now on gives single keys, unechoed; Ctrl-C and
// Ctrl-Break stay signals.
void enter_key_mode();

// Back to the modes as found. Safe from the console's handler thread.
void restore_console();

}  // namespace velundra
