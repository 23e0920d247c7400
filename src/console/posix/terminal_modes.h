// The controlling terminal's modes: read when the program first has the
// terminal in the foreground, switched to single-key mode, and put back
// exactly as found on every way out.
//
// The ways out, and who puts the terminal back on each:
// - the total, or ESC at a report: TerminalConsole::exit writes out what is
//   pending, restore_terminal(), status 0;
// - a signal whose default action ends the program (the table in
//   terminal_modes.cc: SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1,
//   SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, the crash signals
//   and the rest): its handler puts the modes back, then the signal takes its
//   default action (a crash still dumps core). A signal ignored at start stays
//   ignored;
// - Ctrl-Z or SIGTSTP is no way out: the modes go back, the program stops,
//   and SIGCONT brings key mode again;
// - a failed write to standard output: fail_standard_output (output_buffer.h)
//   calls restore_terminal(), then reports it, status 1 (a closed pipe ends as
//   SIGPIPE would; a hung-up terminal with 128 + SIGHUP);
// - a hang-up: SIGHUP as above; without it, the keyboard's input has ended
//   (every key is Enter) and the first failed write ends the run;
// - SIGKILL and SIGSTOP cannot be caught: after SIGKILL the terminal stays in
//   key mode; after SIGSTOP it does until the SIGCONT.
#pragma once

#include "console/line_editor.h"

namespace velundra {

// Opens the controlling terminal (/dev/tty) on a descriptor of 3 or above, so
// that a closed standard stream stays closed. Returns the descriptor (the
// same one on every call), or -1 when the program has none.
int open_controlling_terminal();

// Takes the terminal: waits until the program is in the foreground (a start
// with "&" stops here until "fg"), reads the modes found then, installs the
// signal handlers and the resume pipe, and switches to key mode: no canonical
// input, no echo, no flow control or extended input processing (Ctrl-S,
// Ctrl-Q, Ctrl-V, Ctrl-O are keys), signal keys kept. TCSANOW, so keys typed
// ahead stay. May be called at any time after open_controlling_terminal(),
// again harmlessly; does nothing without a terminal or after
// restore_terminal().
void enter_key_mode();

// The final restore, which nothing undoes: blocks the signals that touch the
// terminal, leaves key mode for good, and puts the modes back as found. The
// caller ends the program next. Harmless when nothing was changed.
void restore_terminal();

// True once after each SIGCONT that came since the last call; drains the
// resume pipe. Call it from the main flow: a repaint belongs there.
bool take_resumed();

// The resume pipe's read end, readable after a SIGCONT (non-blocking,
// close-on-exec), or -1 before the terminal is taken.
int resume_fd();

// The terminal's editing characters (VERASE, VKILL, VWERASE, VEOF), 0 to 255,
// or -1 where the terminal has that function switched off. From the modes as
// found (or as they are, before the terminal is taken); the line editor's
// defaults (DEL, Ctrl-U, Ctrl-W, Ctrl-D) without a terminal.
EditKeys edit_chars();

}  // namespace velundra
