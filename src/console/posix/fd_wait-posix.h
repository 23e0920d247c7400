// Waiting for descriptors to be ready. On Linux with poll(), which watches a
// descriptor of any number; elsewhere with select(), as poll() does not take
// terminals on macOS. select() cannot watch a descriptor at or above
// FD_SETSIZE, so there the program's own descriptors (the terminal, the event
// pipe) are kept below it (watchable()), and standard input is fd 0.
#pragma once

namespace velundra {

// Milliseconds on a clock that never jumps.
long long monotonic_ms();

inline constexpr long long kNoDeadline = -1;

// The waits can watch fd (-1, for none, too).
bool watchable(int fd);

// Waits until `first` or `second` can be read (a descriptor of -1 is left
// out) or the monotonic clock reaches deadline_ms (kNoDeadline: no limit).
// Returns bit 0 for `first`, bit 1 for `second`; 0 when the deadline came.
// A signal neither cuts the wait short nor makes it longer. When a
// descriptor cannot be watched both bits are set, so that the read finds out.
int wait_readable(int first, int second, long long deadline_ms);

// Waits until fd can be written to (or the wait cannot tell).
void wait_writable(int fd);

}  // namespace velundra
