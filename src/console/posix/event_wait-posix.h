// A wait for one descriptor that answers, in the main flow, what the signal
// handlers and job control tell on the way: a SIGCONT, a SIGWINCH, a return
// to the foreground. The key waits and the read of piped numbers share it.
#pragma once

#include "console/posix/terminal_modes-posix.h"

namespace velundra {

class EventWait {
 public:
  using Hook = void (*)(void* context, TerminalEvents events);

  // Called (never from a signal handler) with what a wait noticed: a
  // SIGCONT, a SIGWINCH, or that the program has come to the foreground
  // (as resumed; key mode is back on by then).
  void on_events(Hook hook, void* context) {
    hook_ = hook;
    context_ = context;
  }

  // Waits until fd can be read (true) or the monotonic clock reaches
  // deadline_ms (false; kNoDeadline: for ever). The deadline stays however
  // many events come. terminal: fd is the terminal, whose keys are the
  // shell's while the program is in the background: it is not watched then.
  // In the background the wait looks again every kBackgroundCheckMs, as a
  // shell's fg of a running job sends no SIGCONT; back in the foreground it
  // puts key mode on again (resume_key_mode()).
  bool wait(int fd, bool terminal, long long deadline_ms);

 private:
  Hook hook_ = nullptr;
  void* context_ = nullptr;
  bool background_ = false;  // as the last wait found it
};

}  // namespace velundra
