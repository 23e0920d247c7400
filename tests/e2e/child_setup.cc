#include "e2e/child_setup.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace velundra::e2e {

void reset_signals() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig == SIGKILL || sig == SIGSTOP) continue;
    signal(sig, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

void exec_program() {
  reset_signals();
  // A program killed by SIGQUIT leaves no core file behind in the build tree.
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  char binary[] = VELUNDRA_BINARY;
  char* argv[] = {binary, nullptr};
  char term[] = "TERM=xterm";
  char lang[] = "LANG=C.UTF-8";
  char lc_all[] = "LC_ALL=C.UTF-8";
  char columns[] = "COLUMNS=80";
  char lines[] = "LINES=25";
  char path[] = "PATH=/usr/bin:/bin";
  char* envp[] = {term, lang, lc_all, columns, lines, path, nullptr};
  execve(binary, argv, envp);
  _exit(127);
}

}  // namespace velundra::e2e
