// tcgetsid() for programs run under qemu-user, preloaded into the program by
// the emulator (run-under-qemu.sh -E LD_PRELOAD=...). Debian 12's qemu-user (7.2)
// passes the TIOCGSID ioctl to the kernel but copies nothing back, so the
// C library's tcgetsid() answers with whatever its stack held; qemu fixed it
// upstream in 2026. The session is found from what qemu does pass back: the
// terminal's foreground process group, which the kernel gives for the
// caller's controlling terminal only (ENOTTY otherwise), and that group's
// session.
#include <termios.h>
#include <unistd.h>

extern "C" pid_t tcgetsid(int fd) {
  const pid_t group = tcgetpgrp(fd);
  if (group < 0) return -1;
  const pid_t session = getsid(group);
  // The group's leader may have gone while the group lives on: a controlling
  // terminal's foreground group is in the caller's session.
  return session >= 0 ? session : getsid(0);
}
