#include "e2e/child_setup.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/program_under_test.h"

namespace velundra::e2e {

namespace {

std::vector<std::string> split_words(const char* text) {
  std::vector<std::string> words;
  std::string word;
  for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
    if (*c != ' ') {
      word += *c;
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// This build's program, or another build of it (a cross-built one) named by
// VELUNDRA_TEST_PROGRAM.
const char* program_path() {
  const char* other = std::getenv("VELUNDRA_TEST_PROGRAM");
  return other != nullptr && *other != '\0' ? other : program_under_test().binary;
}

}  // namespace

void reset_signals() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig == SIGKILL || sig == SIGSTOP) continue;
    signal(sig, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

bool program_is_emulated() {
  const char* launcher = std::getenv("VELUNDRA_TEST_LAUNCHER");
  return launcher != nullptr && *launcher != '\0';
}

const char* program_locale_byte_order() {
  // An ELF file starts "\177ELF" and its class; the next byte is its byte
  // order, 1 little-endian and 2 big-endian.
  std::ifstream file(program_path(), std::ios::binary);
  std::array<char, 6> ident{};
  file.read(ident.data(), ident.size());
  const bool elf = file && std::string_view(ident.data(), 4) == "\177ELF";
  const bool big = elf ? ident[5] == 2 : std::endian::native == std::endian::big;
  return big ? "--big-endian" : "--little-endian";
}

void exec_program(const std::vector<std::string>& arguments,
                  const std::vector<std::string>& changes, const std::vector<int>& ignored) {
  reset_signals();
  for (const int sig : ignored) signal(sig, SIG_IGN);
  // A program killed by SIGQUIT leaves no core file behind in the build tree.
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  // VELUNDRA_TEST_LAUNCHER is what starts the program (an emulator and its
  // options: absolute paths, split on blanks).
  std::vector<std::string> launch = split_words(std::getenv("VELUNDRA_TEST_LAUNCHER"));
  const ProgramUnderTest& program = program_under_test();
  launch.emplace_back(program_path());
  std::vector<std::string> words = arguments;
  std::vector<char*> argv;
  for (std::string& word : launch) argv.push_back(word.data());
  std::vector<std::string> environment = {"TERM=xterm", "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                                          "COLUMNS=80", "LINES=25",     "PATH=/usr/bin:/bin"};
  std::string launcher;
  if (program.wine != nullptr) {
    // The Windows program under wine, in the prefix its own tests made.
    launcher = program.wine;
    argv.insert(argv.begin(), launcher.data());
    environment.push_back(std::string("WINEPREFIX=") + program.wineprefix);
    for (const char* setting : {"WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="})
      environment.emplace_back(setting);
    if (const char* home = std::getenv("HOME")) environment.push_back(std::string("HOME=") + home);
  }
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // A sanitizer build of the program reads its options as the test run set them.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(name))
      environment.push_back(std::string(name) + "=" + value);
  for (const std::string& change : changes) {
    const std::string name = change.substr(0, change.find('='));
    std::erase_if(environment,
                  [&](const std::string& entry) { return entry.starts_with(name + "="); });
    if (change.find('=') != std::string::npos) environment.push_back(change);
  }
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

}  // namespace velundra::e2e
