// Every signal whose default action ends a program, the crash signals among
// them, and the first, second and last real-time signal; stop and continue
// are not here. One list for the unit tests of the terminal's modes and the
// end-to-end tests of the ways out.
#pragma once

#include <csignal>
#include <vector>

namespace velundra::testing {

struct EndingSignal {
  const char* name;  // as a test name: "Sighup"
  int number;
};

inline std::vector<EndingSignal> ending_signals() {
  std::vector<EndingSignal> v = {
      {"Sighup", SIGHUP},       {"Sigint", SIGINT},   {"Sigquit", SIGQUIT}, {"Sigill", SIGILL},
      {"Sigtrap", SIGTRAP},     {"Sigabrt", SIGABRT}, {"Sigbus", SIGBUS},   {"Sigfpe", SIGFPE},
      {"Sigusr1", SIGUSR1},     {"Sigsegv", SIGSEGV}, {"Sigusr2", SIGUSR2}, {"Sigpipe", SIGPIPE},
      {"Sigalrm", SIGALRM},     {"Sigterm", SIGTERM}, {"Sigxcpu", SIGXCPU}, {"Sigxfsz", SIGXFSZ},
      {"Sigvtalrm", SIGVTALRM}, {"Sigprof", SIGPROF}, {"Sigsys", SIGSYS},
  };
#ifdef __linux__
  v.insert(v.end(), {{"Sigstkflt", SIGSTKFLT}, {"Sigio", SIGIO}, {"Sigpwr", SIGPWR}});
#endif
  v.insert(v.end(),
           {{"Sigrtmin", SIGRTMIN}, {"SigrtminPlus1", SIGRTMIN + 1}, {"Sigrtmax", SIGRTMAX}});
  return v;
}

}  // namespace velundra::testing
