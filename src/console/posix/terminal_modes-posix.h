// The controlling terminal's modes: read when the program first has the
// terminal in the foreground, switched to single-key mode, and put back
// exactly as found on every way out.
//
// The ways out, and who puts the terminal back on each:
// - the total, or ESC at a report: RunConsole::exit writes out what is
//   pending, TerminalSystem::end restore_terminal(), status 0;
// - a signal whose default action ends the program (the table in
//   terminal_modes-posix.cc: SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1,
//   SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, the crash signals
//   and the rest): its handler puts the modes back, then the signal takes its
//   default action (a crash still dumps core). The crash signals' handler
//   runs on a stack of its own, so that a stack overflow puts them back too.
//   A signal ignored at start stays ignored;
// - a stop (Ctrl-Z or SIGTSTP, SIGTTIN, SIGTTOU) is no way out: the modes go
//   back, the program stops, and SIGCONT brings key mode again once the
//   program is in the foreground; in the background it writes nothing;
// - a failed write to standard output: fail_standard_output (fd_sink-posix.h)
//   calls restore_terminal(), then reports it, status 1 (a closed pipe ends as
//   SIGPIPE would, unless SIGPIPE was ignored at start: then it is a failed
//   write like any other; a hung-up terminal, its EIO, ends through
//   fail_terminal, quietly with 128 + SIGHUP);
// - a failed write to the terminal beside a redirected output: fail_terminal
//   (fd_sink-posix.h), as at a hang-up;
// - a hang-up: SIGHUP as above; without it (SIGHUP ignored), the keyboard's
//   input has ended (every key is Enter) and the first failed write ends the
//   run quietly;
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
// signal handlers and the event pipe, and switches to key mode: no canonical
// input, no echo, no flow control or extended input processing (Ctrl-S,
// Ctrl-Q, Ctrl-V, Ctrl-O are keys), signal keys kept, and the output
// processing the screen relies on (OPOST, ONLCR: a line break goes to column
// 1), whatever `stty raw` left. TCSANOW, so keys typed ahead stay. Where the
// program cannot be stopped (SIGTTOU ignored) it does not wait: the terminal
// is taken by the first wait_for_foreground() or wait (EventWait) that finds
// the program in the foreground. May be called at any time after
// open_controlling_terminal(), again harmlessly; does nothing without a
// terminal or after restore_terminal().
void enter_key_mode();

// True while the program is in the background of its terminal and a shell
// may still bring it to the foreground. False without a terminal, after a
// hang-up and for a process group no shell will bring back.
bool in_background();

// For a program brought to the foreground, maybe without a SIGCONT (a
// shell's fg of a job running in the background): key mode again where it
// is on, or the terminal taken where key mode waits for the foreground.
void resume_key_mode();

// Before the program writes on its terminal: returns once it is in the
// foreground, stopped by SIGTTOU until "fg" (or, where that signal is
// ignored, looking again every kBackgroundCheckMs), and takes the terminal if
// key mode waits for that. Returns at once where the foreground cannot come.
void wait_for_foreground();

// How often a program that cannot be stopped looks whether it is in the
// foreground yet.
inline constexpr long long kBackgroundCheckMs = 100;

// The final restore, which nothing undoes: blocks the signals that touch the
// terminal, leaves key mode for good, and puts the modes back as found. The
// caller ends the program next. Harmless when nothing was changed.
void restore_terminal();

// What the signal handlers have told the main flow since the last call: a
// SIGCONT, a SIGWINCH. Drains the event pipe. Call it from the main flow: a
// repaint belongs there.
struct TerminalEvents {
  bool resumed = false;
  bool resized = false;
  bool any() const { return resumed || resized; }
};
TerminalEvents take_events();

// The event pipe's read end, readable after a SIGCONT or a SIGWINCH
// (non-blocking, close-on-exec), or -1 before the terminal is taken.
int event_fd();

// The terminal's editing characters (VERASE, VKILL, VWERASE, VEOF), 0 to 255,
// or -1 where the terminal has that function switched off. From the modes as
// found (or as they are, before the terminal is taken); the line editor's
// defaults (DEL, Ctrl-U, Ctrl-W, Ctrl-D) without a terminal.
EditKeys edit_chars();

}  // namespace velundra
