// The real program under a pseudo-terminal of 25 rows and 80 columns (or
// another size), its screen emulated by libvterm. A small stand-in for a
// job-control shell sits between the test and the program, so that the
// program runs as the foreground job of its own session (as it does at a
// real terminal) and job-control stops work.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace velundra::e2e {

// How a child process ended or changed state, as waitpid reports it.
struct ProcessStatus {
  bool exited = false;  // ended through exit with `code`
  int code = 0;
  bool signaled = false;  // killed by `signal`
  int signal = 0;

  bool success() const { return exited && code == 0; }
  std::string describe() const;
};

// The termios fields that a program may change; compared as a whole.
struct TerminalModes {
  termios raw{};

  bool operator==(const TerminalModes& other) const;
  bool canonical() const;
  bool echoing() const;
  // The fields that differ from `other`, for failure messages.
  std::string difference(const TerminalModes& other) const;
};

std::ostream& operator<<(std::ostream& out, const TerminalModes& modes);

struct PtyOptions {
  // Standard input from a pipe holding these bytes (then closed) instead of
  // the terminal; the terminal stays the controlling terminal.
  std::optional<std::string> stdin_bytes;
  // When the terminal hangs up, the stand-in shell passes SIGHUP on to the
  // program as a shell does; false leaves the program to find the dead
  // terminal by itself.
  bool forward_hangup = true;
  // The command line after the program's name.
  std::vector<std::string> arguments;
  // Standard output to this file instead of the terminal.
  std::optional<std::string> stdout_path;
  // Changes to the program's environment, as exec_program takes them.
  std::vector<std::string> environment;
  // The program starts with standard input or output closed.
  bool close_stdin = false;
  bool close_stdout = false;
  // The terminal's open file (standard input, output and error) is
  // non-blocking, as some parents leave it.
  bool nonblocking_terminal = false;
  // Started as with "&" from a shell whose line editor has the terminal raw
  // (no ICANON, ECHO or ICRNL): the program runs in the background; at its
  // first stop the stand-in shell puts the modes back as it found them and
  // brings it to the foreground, as "fg" does.
  bool start_in_background = false;
  // The stand-in shell does job control as an interactive shell does: when
  // the program stops it takes the terminal back and puts its line editor's
  // modes on (shell_modes()); bg() and fg() continue the program.
  bool job_control = false;
  // Standard input from a pipe that stays open, empty until write_stdin().
  bool stdin_open_pipe = false;
  bool stdin_nonblocking = false;  // that pipe's read end non-blocking
  // Signals the program is started with ignored (trap '' SIG).
  std::vector<int> ignored_signals;
  // Standard error to this file instead of the terminal.
  std::optional<std::string> stderr_path;
  // The terminal starts in the modes `stty raw` leaves (no output
  // processing, no line mode, no signal keys).
  bool raw_terminal = false;
  // The terminal starts as `stty -isig` leaves it: Ctrl-C, Ctrl-\ and Ctrl-Z
  // are no signal keys.
  bool no_signal_keys = false;
  // The program starts with every descriptor from 3 below this number open,
  // as a parent may leave them; 0 for none.
  int open_descriptors_below = 0;
  // The terminal's size; 80 x 25 unless a test needs another.
  int columns = 80;
  int rows = 25;
  // The program's stack limited to this many KiB (ulimit -s); 0 leaves it.
  int stack_limit_kib = 0;
};

// Sends a signal to a process group at a steady pace from a process of its
// own, a bounded number of times; stopped and reaped when it goes.
class SignalSender {
 public:
  SignalSender(pid_t group, int sig, std::chrono::microseconds every, int count);
  ~SignalSender();
  SignalSender(const SignalSender&) = delete;
  SignalSender& operator=(const SignalSender&) = delete;
  // True once it has sent all its signals; false while it is still sending
  // and when it stopped early because the group was gone.
  bool sent_all();

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  bool sent_all_ = false;
};

// For a run that gets SIGCONT while it ends. A sanitizer build's leak check
// at exit stops the program's threads to look at them, and a SIGCONT throws
// that stop away, so the check would wait for ever. An entry for
// PtyOptions::environment; other builds do not read it.
inline constexpr const char* kNoLeakCheckAtExit = "ASAN_OPTIONS=detect_leaks=0";

class PtySession {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  // Only a guard against a hang; no test passes or fails on how fast the
  // program is.
  static constexpr std::chrono::milliseconds kGuard{10000};

  explicit PtySession(PtyOptions options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Keys and text typed at the terminal.
  void type(std::string_view bytes);

  // Row `row` (1 to 25) as UTF-8, blanks on the right trimmed.
  std::string row(int row) const;
  std::vector<std::string> screen() const;
  // Lines that scrolled off the top, oldest first, then the screen's rows;
  // trailing empty rows dropped.
  std::vector<std::string> all_lines() const;
  std::string dump() const;  // the screen, numbered, for failure messages

  int bells() const { return bells_; }
  // The screen's rows as each bell rang, in order.
  const std::vector<std::vector<std::string>>& screens_at_bells() const { return bell_screens_; }
  bool used_alternate_screen() const { return altscreen_seen_; }
  // Every byte the program wrote to the terminal, echo included.
  const std::string& transcript() const { return transcript_; }
  std::size_t mark() const { return transcript_.size(); }
  std::string_view output_since(std::size_t mark) const;

  // Pumps the program's output until `done` holds; a failure when the guard
  // runs out or the program has ended (and its output is all read) without
  // it, which says so, names `what` was awaited and shows the screen.
  ::testing::AssertionResult wait_for(const std::function<bool()>& done,
                                      std::chrono::milliseconds guard = kGuard,
                                      std::string_view what = "what the test waits for");
  ::testing::AssertionResult wait_row(int row, std::string_view text,
                                      std::chrono::milliseconds guard = kGuard);
  // The first row at or below `from` that starts with `prefix`, once one shows.
  std::optional<int> wait_row_starting(int from, std::string_view prefix,
                                       std::chrono::milliseconds guard = kGuard);
  // Waits for the program to end; its status, or nothing on the guard.
  std::optional<ProcessStatus> wait_exit(std::chrono::milliseconds guard = kGuard);
  // Waits for the program to stop (job control); a failure on the guard or
  // exit.
  ::testing::AssertionResult wait_stopped(std::chrono::milliseconds guard = kGuard);
  // Reads output for a short while with nothing expected; used before
  // checking that something has NOT happened, where a wrong program would
  // already have shown it. A correct program passes however long this takes.
  void settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(150));

  bool running() const { return !ended_; }
  bool stopped() const { return stopped_; }
  // How often the program has stopped so far.
  int stops() const { return stops_; }
  pid_t pid() const { return program_pid_; }

  // A signal to the program's process group.
  void signal(int sig);
  // `count` signals to the program's process group, one every `every`.
  std::unique_ptr<SignalSender> send_signals(int sig, std::chrono::microseconds every,
                                             int count) const;
  // The terminal hangs up: the master side closes.
  void hangup();

  // The window takes a new size (the program gets SIGWINCH), and so does the
  // emulated screen.
  void resize(int rows, int columns);
  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // Job control through the stand-in shell (PtyOptions::job_control), as
  // bash does it: bg continues the stopped program in the background; fg
  // puts the shell's modes back as they were found, gives the program the
  // terminal and continues it if it is stopped (a running job gets no
  // SIGCONT).
  void bg();
  void fg();
  // The modes the shell's line editor sets while it has the terminal.
  TerminalModes shell_modes() const;

  // Bytes into the open standard input pipe (PtyOptions::stdin_open_pipe).
  void write_stdin(std::string_view bytes);

  // The CPU time the program has used so far, user and system, in
  // milliseconds; nothing where the system does not tell.
  std::optional<long> cpu_ms() const;

  // Something else (a shell, say) writes on the terminal.
  void shell_writes(std::string_view bytes);
  // What another reader of the terminal gets of the typed input: up to
  // `size` bytes within a short while; the count read (0 when nothing came).
  long read_typed(char* buffer, std::size_t size);

  // The modes of the terminal when the program started, and now.
  const TerminalModes& modes_before() const { return modes_before_; }
  TerminalModes modes_now() const;

 private:
  void pump(std::chrono::milliseconds timeout);
  void read_master();
  void read_events();
  void feed(const char* bytes, std::size_t length);

  friend struct VtermCallbacks;

  int master_ = -1;
  int slave_ = -1;
  int events_ = -1;    // status reports from the stand-in shell
  int commands_ = -1;  // bg and fg to the stand-in shell
  int stdin_write_ = -1;
  int rows_ = kRows;
  int columns_ = kColumns;
  pid_t shell_pid_ = -1;
  pid_t program_pid_ = -1;
  bool ended_ = false;
  bool stopped_ = false;
  int stops_ = 0;
  ProcessStatus status_;
  TerminalModes modes_before_;

  VTerm* vterm_ = nullptr;
  VTermScreen* vscreen_ = nullptr;
  int bells_ = 0;
  std::vector<std::vector<std::string>> bell_screens_;
  bool altscreen_seen_ = false;
  std::vector<std::string> scrollback_;
  std::string transcript_;
};

}  // namespace velundra::e2e
