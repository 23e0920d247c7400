// The program's descriptor waits built with select(), as macOS has them, so
// that their tests run here too.
#define VELUNDRA_WAIT_WITH_SELECT 1
#include "console/posix/fd_wait-posix.cc"
