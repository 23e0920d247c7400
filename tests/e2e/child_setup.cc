#include "e2e/child_setup.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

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
  std::vector<std::string> environment = {"TERM=xterm", "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                                          "COLUMNS=80", "LINES=25",     "PATH=/usr/bin:/bin"};
#ifdef VELUNDRA_WINE
  // The Windows program under wine, in the prefix its own tests made.
  char launcher[] = VELUNDRA_WINE;
  char* argv[] = {launcher, binary, nullptr};
  for (const char* setting :
       {"WINEPREFIX=" VELUNDRA_WINEPREFIX, "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="})
    environment.emplace_back(setting);
  if (const char* home = std::getenv("HOME")) environment.push_back(std::string("HOME=") + home);
#else
  char* argv[] = {binary, nullptr};
#endif
  // A sanitizer build of the program reads its options as the test run set them.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(name))
      environment.push_back(std::string(name) + "=" + value);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  execve(argv[0], argv, envp.data());
  _exit(127);
}

}  // namespace velundra::e2e
