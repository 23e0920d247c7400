// A wait for one descriptor that notes, in the main flow, what the signal
// handlers and job control tell on the way: a SIGCONT, a SIGWINCH, a return
// to the foreground, any of which means the screen must be drawn again. The
// key waits and the read of piped numbers share it, and hand the redraw to
// the console of the run.
#pragma once

#include "console/posix/terminal_modes-posix.h"

namespace velundra {

class EventWait {
 public:
  // True once after a wait noticed a SIGCONT or a SIGWINCH, or that the
  // program has come to the foreground (key mode is back on by then), while
  // the program is in the foreground: nothing is drawn in the background,
  // and the return to the foreground is noticed itself.
  bool take_redraw() {
    const bool noticed = redraw_;
    redraw_ = false;
    return noticed;
  }

  // Waits until fd can be read (true) or the monotonic clock reaches
  // deadline_ms (false; kNoDeadline: for ever). The deadline stays however
  // many events come. terminal: fd is the terminal, whose keys are the
  // shell's while the program is in the background: it is not watched then.
  // In the background the wait looks again every kBackgroundCheckMs, as a
  // shell's fg of a running job sends no SIGCONT; back in the foreground it
  // puts key mode on again (resume_key_mode()). A wait for ever returns
  // false as soon as it has noticed a redraw.
  bool wait(int fd, bool terminal, long long deadline_ms);

 private:
  bool redraw_ = false;
  bool background_ = false;  // as the last wait found it
};

}  // namespace velundra
