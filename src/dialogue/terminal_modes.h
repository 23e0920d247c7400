// The controlling terminal's modes: found at start, switched to single-key
// mode after the entry, and put back exactly as found on every way out,
// signals included.
#pragma once

namespace velundra {

// Opens the controlling terminal (/dev/tty) and notes its modes. Returns its
// file descriptor, or -1 when the program has none.
int open_controlling_terminal();

// Non-canonical input without echo, signal keys kept. Installs the handlers
// that restore the modes on SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE and around a
// stop (SIGTSTP, SIGCONT). Switches with TCSANOW so typed-ahead keys stay.
void enter_key_mode();

// Back to the modes as found. Async-signal-safe; harmless when nothing was
// changed.
void restore_terminal();

}  // namespace velundra
