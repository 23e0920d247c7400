// Waiting for descriptors to be ready, with select(): poll() does not take
// terminals on macOS, and every wait here may be on one.
#pragma once

namespace velundra {

// Milliseconds on a clock that never jumps.
long long monotonic_ms();

inline constexpr long long kNoDeadline = -1;

// Waits until `first` or `second` can be read (a descriptor of -1 is left
// out) or the monotonic clock reaches deadline_ms (kNoDeadline: no limit).
// Returns bit 0 for `first`, bit 1 for `second`; 0 when the deadline came.
// A signal neither cuts the wait short nor makes it longer. When select()
// cannot watch a descriptor both bits are set, so that the read finds out.
int wait_readable(int first, int second, long long deadline_ms);

// Waits until fd can be written to (or select() cannot tell).
void wait_writable(int fd);

}  // namespace velundra
