// The console's modes: noted at start, output switched to virtual-terminal
// processing where the console has it, input to single keys after the entry,
// and put back as found on every way out: the end of the run, a failed write,
// Ctrl-C, Ctrl-Break and the closing of the window.
#pragma once

namespace velundra {

// Notes the modes of the console's screen and input, turns on
// virtual-terminal output where it can and installs the handler for Ctrl-C,
// Ctrl-Break and closing. Harmless without a console.
void take_console();

// Standard output is a console.
bool output_is_console();
// The console's screen (a HANDLE): standard output when that is a console,
// else the console's own where standard input is typed there; or null.
void* console_screen();
// The console's input (a HANDLE), or null when the program has no console.
void* console_input();
// The console's screen takes ECMA-48 sequences itself.
bool screen_takes_sequences();

// The rows and columns of the console's window; false (both kept) without
// a console screen.
bool console_window_size(int& rows, int& columns);

// The console's input from now on gives single keys, unechoed; Ctrl-C and
// Ctrl-Break stay signals.
void enter_key_mode();

// Back to the modes as found. Safe from the console's handler thread.
void restore_console();

}  // namespace velundra
