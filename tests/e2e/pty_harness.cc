#include "e2e/pty_harness.h"

#include <fcntl.h>
#include <poll.h>
#if __has_include(<pty.h>)
#include <pty.h>
#else
#include <util.h>
#endif
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "e2e/child_setup.h"
#include "support/vterm_text.h"

namespace velundra::e2e {

namespace {

using Clock = std::chrono::steady_clock;
using testing::cell_text;

// What the stand-in shell reports over its pipe.
struct Event {
  int kind;   // kPid or kStatus
  int value;  // the program's pid, or a waitpid status
};
constexpr int kPid = 0;
constexpr int kStatus = 1;

// Shared with a signal handler, hence the type. It is 0 until the job exists, and the handler must
// check that, since kill() with -0 would hit the shell's own group.
volatile sig_atomic_t job_pgid = 0;

void forward_hangup(int) {
  if (job_pgid > 0) kill(-job_pgid, SIGHUP);
}

// An Event is far smaller than PIPE_BUF, so the pipe takes it in one piece and the reader can
// treat a read of another size as no event.
void write_event(int fd, int kind, int value) {
  const Event event{kind, value};
  while (write(fd, &event, sizeof event) < 0 && errno == EINTR) {
  }
}

// The program's side: its own process group in the foreground of the
// terminal, then the binary.
[[noreturn]] void run_program(int slave, int stdin_pipe, const PtyOptions& options) {
  // run_shell() makes the same call for the job after the fork. Whichever process runs first, the
  // group exists before either relies on it.
  setpgid(0, 0);
  if (!options.start_in_background) {
    // The new group is still in the background here, and tcsetpgrp() from the background would
    // stop it with SIGTTOU unless that is ignored.
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(slave, getpid());
    signal(SIGTTOU, SIG_DFL);
  }
  dup2(stdin_pipe >= 0 ? stdin_pipe : slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  if (options.stdout_path) {
    const int out = open(options.stdout_path->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0) _exit(126);
    dup2(out, STDOUT_FILENO);
    close(out);
  }
  dup2(slave, STDERR_FILENO);
  if (options.stderr_path) {
    const int err = open(options.stderr_path->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err < 0) _exit(126);
    dup2(err, STDERR_FILENO);
    close(err);
  }
  // F_SETFL changes the open file description, which descriptors duplicated from slave or
  // inherited through fork() share, so standard input, output and error on the terminal become
  // non-blocking together.
  if (options.nonblocking_terminal) fcntl(slave, F_SETFL, fcntl(slave, F_GETFL) | O_NONBLOCK);
  if (options.close_stdin) close(STDIN_FILENO);
  if (options.close_stdout) close(STDOUT_FILENO);
  // Fills the low descriptor numbers: with 1100, numbers 3 to 1099 end up open on /dev/null. The
  // soft limit is raised first because dup2() refuses numbers at or above it. Existing descriptors
  // in that range are replaced, so this has to follow the set-up of the standard streams.
  if (options.open_descriptors_below > 0) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    const int null = open("/dev/null", O_RDONLY);
    for (int fd = 3; fd < options.open_descriptors_below; ++fd)
      if (fd != null && dup2(null, fd) < 0) _exit(125);
  }
  // The option counts KiB and the limit bytes: 256 becomes 262144. The new soft limit shapes the
  // stack that the kernel sets up at exec.
  if (options.stack_limit_kib > 0) {
    rlimit stack{};
    getrlimit(RLIMIT_STACK, &stack);
    stack.rlim_cur = static_cast<rlim_t>(options.stack_limit_kib) * 1024;
    if (setrlimit(RLIMIT_STACK, &stack) != 0) _exit(124);
  }
  exec_program(options.arguments, options.environment, options.ignored_signals);
}

// The modes a shell's line editor leaves while it reads a command line.
termios line_editor_modes(const termios& found) {
  termios raw = found;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHOE | ECHOK | ECHONL | IEXTEN));
  raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | IXON));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// The stand-in shell: session leader of the terminal, waits for its one job
// and reports every change of it to the test.
[[noreturn]] void run_shell(int master, int slave, int events, int commands,
                            const PtyOptions& options, int stdin_pipe) {
  reset_signals();
  signal(SIGTTOU, SIG_IGN);  // it sets the terminal's modes and owner from the background too
  // The test must hold the sole master, or closing it in hangup() would not hang up the terminal.
  close(master);
  // The order matters: TIOCSCTTY works for a session leader that has no controlling terminal yet,
  // which is what setsid() makes of this process.
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  termios found{};
  tcgetattr(slave, &found);
  if (options.start_in_background) {
    const termios raw = line_editor_modes(found);
    tcsetattr(slave, TCSANOW, &raw);
  }
  const pid_t job = fork();
  if (job == 0) run_program(slave, stdin_pipe, options);
  setpgid(job, job);
  // The slave stays open where the shell has to hand the terminal over later, at the first stop of
  // a background start or under job control.
  if (!options.start_in_background && !options.job_control) close(slave);
  if (stdin_pipe >= 0) close(stdin_pipe);
  bool in_background = options.start_in_background;
  job_pgid = job;
  struct sigaction action = {};
  // As session leader the shell gets SIGHUP when the terminal hangs up. It has to survive that to
  // report how the program ended, so it ignores the signal or passes it on to the job.
  action.sa_handler = options.forward_hangup ? forward_hangup : SIG_IGN;
  sigaction(SIGHUP, &action, nullptr);
  // The pid has to be the first event, since the PtySession constructor reads one event and throws
  // if it is of another kind.
  write_event(events, kPid, job);
  const termios editor = line_editor_modes(found);
  bool job_stopped = false;
  for (;;) {
    pollfd command{commands, POLLIN, 0};
    // This wait of up to 5 ms is also the pause between two looks at the job. Once commands is -1
    // the count is 0 and poll() just sleeps.
    if (poll(&command, commands >= 0 ? 1 : 0, 5) > 0) {
      char c = 0;
      // End of file means that the test has closed its end; without this the closed pipe would
      // wake poll() at once in each round.
      if (read(commands, &c, 1) != 1) {
        commands = -1;
      } else if (c == 'b') {
        kill(-job, SIGCONT);
      } else if (c == 'f') {
        // As bash's fg: a job that runs in the background gets no SIGCONT.
        tcsetattr(slave, TCSANOW, &found);
        // The job gets the terminal before SIGCONT; waking while still in the background, it could
        // be stopped again at its next terminal access.
        tcsetpgrp(slave, job);
        if (job_stopped) kill(-job, SIGCONT);
      }
    }
    int status = 0;
    // WUNTRACED and WCONTINUED make stops and continues show up as well as the end. A result of 0
    // means no change since the last look.
    const pid_t got = waitpid(job, &status, WNOHANG | WUNTRACED | WCONTINUED);
    if (got == 0) continue;
    if (got < 0) {
      if (errno == EINTR) continue;
      _exit(1);
    }
    if (WIFSTOPPED(status)) job_stopped = true;
    if (WIFCONTINUED(status)) job_stopped = false;
    if (options.job_control && WIFSTOPPED(status)) {
      // The shell has the terminal again, its line editor reading a command.
      tcsetpgrp(slave, getpgrp());
      tcsetattr(slave, TCSANOW, &editor);
    }
    // Under job control the event goes out after the shell has taken the terminal back, so a test
    // that sees the stop also finds the line editor's modes in place.
    write_event(events, kStatus, status);
    if (WIFEXITED(status) || WIFSIGNALED(status)) _exit(0);
    // Answers the first stop of a job started in the background, such as one from touching the
    // terminal. in_background is then false, so later stops are reported and left alone.
    if (in_background && WIFSTOPPED(status) && !options.job_control) {
      // "fg": the line editor puts its modes back, the job gets the terminal.
      in_background = false;
      tcsetattr(slave, TCSANOW, &found);
      tcsetpgrp(slave, job);
      close(slave);
      kill(-job, SIGCONT);
    }
  }
}

std::string trim_right(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Trailing spaces are dropped so that a row can be compared with a plain text, whatever the width
// of the screen.
std::string cells_text(const VTermScreenCell* cells, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    // The right half of a wide character holds no text of its own.
    if (cells[i].chars[0] == static_cast<std::uint32_t>(-1)) continue;
    out += cell_text(cells[i]);
  }
  return trim_right(out);
}

// Keeps a descriptor from reaching the program through exec. Copies made with dup2() do not
// inherit the flag, so the standard streams taken from the slave stay open.
void set_cloexec(int fd) { fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC); }

}  // namespace

// libvterm calls these C-style functions while it works through input, for example inside feed().
// The user pointer is the PtySession given at registration.
struct VtermCallbacks {
  static int bell(void* user) {
    auto* self = static_cast<PtySession*>(user);
    ++self->bells_;
    // The screen is copied at the moment of the bell, since bytes later in the same chunk may
    // already change it.
    self->bell_screens_.push_back(self->screen());
    return 1;
  }
  static int push_line(int cols, const VTermScreenCell* cells, void* user) {
    // A line leaving the top of the screen is gone from libvterm after this call, so all_lines()
    // depends on the copy made here.
    static_cast<PtySession*>(user)->scrollback_.push_back(cells_text(cells, cols));
    return 1;
  }
  static int term_prop(VTermProp prop, VTermValue* value, void* user) {
    // The flag is set on entering the alternate screen and not cleared on leaving, so a short
    // visit can still be seen afterwards.
    if (prop == VTERM_PROP_ALTSCREEN && value->boolean)
      static_cast<PtySession*>(user)->altscreen_seen_ = true;
    return 1;
  }
  // Answers the terminal gives to queries go back to the program.
  static void output(const char* bytes, size_t length, void* user) {
    auto* self = static_cast<PtySession*>(user);
    if (self->master_ < 0) return;
    while (length > 0) {
      const ssize_t n = write(self->master_, bytes, length);
      if (n <= 0) return;
      bytes += n;
      length -= static_cast<size_t>(n);
    }
  }
};

namespace {
// Value-initialised, then set by name: libvterm adds members between releases
// (sb_clear in 0.3.3), and the ones this harness leaves out stay null.
VTermScreenCallbacks screen_callbacks() {
  VTermScreenCallbacks callbacks{};
  callbacks.settermprop = VtermCallbacks::term_prop;
  callbacks.bell = VtermCallbacks::bell;
  callbacks.sb_pushline = VtermCallbacks::push_line;
  return callbacks;
}
// libvterm keeps the pointer and does not copy the table, so it must outlive the sessions that use
// it.
const VTermScreenCallbacks kScreenCallbacks = screen_callbacks();
}  // namespace

std::string ProcessStatus::describe() const {
  std::ostringstream out;
  if (exited)
    out << "exit status " << code;
  else if (signaled)
    out << "killed by signal " << signal << " (" << strsignal(signal) << ")";
  else
    out << "still running";
  return out.str();
}

// Built on difference(), so that equality and the text of a failed comparison cannot disagree.
bool TerminalModes::operator==(const TerminalModes& other) const {
  return difference(other).empty();
}

bool TerminalModes::canonical() const { return (raw.c_lflag & ICANON) != 0; }
bool TerminalModes::echoing() const { return (raw.c_lflag & ECHO) != 0; }

// Names just what differs, flag words in hex and control characters in decimal: local flags 8a3b
// and 8a31 give "c_lflag 8a3b vs 8a31; ". The int{} conversion prints a control character as a
// number.
std::string TerminalModes::difference(const TerminalModes& other) const {
  std::ostringstream out;
  auto flags = [&](const char* name, tcflag_t mine, tcflag_t theirs) {
    if (mine != theirs)
      out << name << " " << std::hex << mine << " vs " << theirs << std::dec << "; ";
  };
  flags("c_iflag", raw.c_iflag, other.raw.c_iflag);
  flags("c_oflag", raw.c_oflag, other.raw.c_oflag);
  flags("c_cflag", raw.c_cflag, other.raw.c_cflag);
  flags("c_lflag", raw.c_lflag, other.raw.c_lflag);
  for (int i = 0; i < NCCS; ++i)
    if (raw.c_cc[i] != other.raw.c_cc[i])
      out << "c_cc[" << i << "] " << int{raw.c_cc[i]} << " vs " << int{other.raw.c_cc[i]} << "; ";
  if (cfgetispeed(&raw) != cfgetispeed(&other.raw)) out << "input speed; ";
  if (cfgetospeed(&raw) != cfgetospeed(&other.raw)) out << "output speed; ";
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const TerminalModes& modes) {
  return out << std::hex << "{iflag " << modes.raw.c_iflag << ", oflag " << modes.raw.c_oflag
             << ", cflag " << modes.raw.c_cflag << ", lflag " << modes.raw.c_lflag << "}"
             << std::dec;
}

PtySession::PtySession(PtyOptions options) : rows_(options.rows), columns_(options.columns) {
  // Writes to a pipe or terminal whose reader is gone must fail, not kill
  // the test.
  ::signal(SIGPIPE, SIG_IGN);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
    throw std::runtime_error(std::string("openpty: ") + strerror(errno));
  set_cloexec(master_);
  set_cloexec(slave_);

  // The modes a UTF-8 terminal starts in, with a few settings no program
  // would pick itself, so that "restored" means "as found", not "sane".
  termios modes{};
  tcgetattr(slave_, &modes);
  modes.c_iflag |= IUTF8;
  modes.c_cc[VTIME] = 7;
  modes.c_cc[VMIN] = 3;
  // Without ICANON, VMIN and VTIME decide when a read returns, so the odd values above give way to
  // 1 and 0. Echo is left as it was.
  if (options.raw_terminal) {
    modes.c_iflag &=
        static_cast<tcflag_t>(~(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR | IGNCR |
                                ICRNL | IXON | IXOFF | IXANY | IMAXBEL));
    modes.c_oflag &= static_cast<tcflag_t>(~OPOST);
    modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ISIG));
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
  }
  if (options.no_signal_keys) modes.c_lflag &= static_cast<tcflag_t>(~ISIG);
  tcsetattr(slave_, TCSANOW, &modes);
  // Read back because tcsetattr() reports success even if it applied only part of the request; the
  // baseline must be what the terminal really holds.
  tcgetattr(slave_, &modes_before_.raw);

  int stdin_pipe[2] = {-1, -1};
  if (options.stdin_bytes) {
    if (pipe(stdin_pipe) != 0) throw std::runtime_error("pipe");
    set_cloexec(stdin_pipe[1]);
    // The bytes fit the pipe's buffer; the write end closes at once.
    const std::string& bytes = *options.stdin_bytes;
    if (write(stdin_pipe[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("stdin pipe write");
    close(stdin_pipe[1]);
  } else if (options.stdin_open_pipe) {
    if (pipe(stdin_pipe) != 0) throw std::runtime_error("pipe");
    set_cloexec(stdin_pipe[1]);
    // The write end stays open in the session, so the program sees no end of file on its standard
    // input while the session lives.
    stdin_write_ = stdin_pipe[1];
    if (options.stdin_nonblocking)
      fcntl(stdin_pipe[0], F_SETFL, fcntl(stdin_pipe[0], F_GETFL) | O_NONBLOCK);
  }
  int commands[2];
  if (pipe(commands) != 0) throw std::runtime_error("pipe");
  set_cloexec(commands[0]);
  set_cloexec(commands[1]);

  int events[2];
  if (pipe(events) != 0) throw std::runtime_error("pipe");
  set_cloexec(events[0]);
  set_cloexec(events[1]);

  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, VtermCallbacks::output, this);
  vscreen_ = vterm_obtain_screen(vterm_);
  // Without this libvterm has no alternate buffer and refuses the switch, and term_prop() would
  // not hear of it.
  vterm_screen_enable_altscreen(vscreen_, 1);
  vterm_screen_set_callbacks(vscreen_, &kScreenCallbacks, this);
  vterm_screen_reset(vscreen_, 1);

  shell_pid_ = fork();
  if (shell_pid_ < 0) throw std::runtime_error("fork");
  if (shell_pid_ == 0) {
    close(events[0]);
    close(commands[1]);
    // A second copy of the write end in the shell would keep the pipe open after the test has
    // closed its own.
    if (stdin_write_ >= 0) close(stdin_write_);
    run_shell(master_, slave_, events[1], commands[0], options, stdin_pipe[0]);
  }
  // With the test's copy closed, a shell that dies early makes the read below return 0 and the
  // constructor throw, where it would otherwise wait forever.
  close(events[1]);
  close(commands[0]);
  commands_ = commands[1];
  if (stdin_pipe[0] >= 0) close(stdin_pipe[0]);
  events_ = events[0];

  Event event{};
  ssize_t n;
  while ((n = read(events_, &event, sizeof event)) < 0 && errno == EINTR) {
  }
  if (n != sizeof event || event.kind != kPid) throw std::runtime_error("no program started");
  program_pid_ = event.value;
  // Set after the first event, which has to be waited for. From here on read_events() and
  // read_master() read until nothing is left and must not block.
  fcntl(events_, F_SETFL, fcntl(events_, F_GETFL) | O_NONBLOCK);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
  // Once ended_ is set the shell has reaped the program, and its number could belong to another
  // process group. The negative pid addresses the whole group.
  if (!ended_ && program_pid_ > 0) {
    kill(-program_pid_, SIGKILL);
    kill(-program_pid_, SIGCONT);
  }
  if (shell_pid_ > 0) {
    // The shell ends once it has reaped the program; it is killed only if
    // that does not happen.
    int status = 0;
    const auto give_up = Clock::now() + std::chrono::seconds(2);
    pid_t got = 0;
    while ((got = waitpid(shell_pid_, &status, WNOHANG)) == 0 && Clock::now() < give_up)
      usleep(2000);
    if (got == 0) {
      kill(shell_pid_, SIGKILL);
      waitpid(shell_pid_, &status, 0);
    }
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  if (events_ >= 0) close(events_);
  if (commands_ >= 0) close(commands_);
  if (stdin_write_ >= 0) close(stdin_write_);
  if (vterm_ != nullptr) vterm_free(vterm_);
}

// Handles partial writes. While the input queue is full it pumps, which also drains the program's
// output, since a program blocked on writing would not get round to reading. After a hangup or
// another error the rest is dropped without notice.
void PtySession::type(std::string_view bytes) {
  while (!bytes.empty() && master_ >= 0) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        // The terminal's input queue is full: let the program catch up.
        pump(std::chrono::milliseconds(10));
        continue;
      }
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Rows count from 1 here and from 0 in libvterm, so row 1 is read at position 0. A row outside the
// screen gives an empty string.
std::string PtySession::row(int row) const {
  if (row < 1 || row > rows_) return "";
  std::vector<VTermScreenCell> cells(static_cast<std::size_t>(columns_));
  for (int col = 0; col < columns_; ++col) {
    VTermPos pos{row - 1, col};
    VTermScreenCell& cell = cells[static_cast<std::size_t>(col)];
    std::memset(&cell, 0, sizeof cell);
    vterm_screen_get_cell(vscreen_, pos, &cell);
  }
  return cells_text(cells.data(), columns_);
}

std::vector<std::string> PtySession::screen() const {
  std::vector<std::string> rows;
  for (int r = 1; r <= rows_; ++r) rows.push_back(row(r));
  return rows;
}

std::vector<std::string> PtySession::all_lines() const {
  std::vector<std::string> lines = scrollback_;
  for (int r = 1; r <= rows_; ++r) lines.push_back(row(r));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string PtySession::dump() const {
  std::ostringstream out;
  out << "screen (" << bells_ << " bells, program " << (ended_ ? status_.describe() : "running")
      << "):\n";
  for (int r = 1; r <= rows_; ++r) out << (r < 10 ? " " : "") << r << "|" << row(r) << "\n";
  return out.str();
}

// The mark is an earlier length of the transcript; at or past the end the result is empty. The
// view points into transcript_, so it may dangle after the next pump that brings output.
std::string_view PtySession::output_since(std::size_t mark) const {
  std::string_view all = transcript_;
  return mark >= all.size() ? std::string_view{} : all.substr(mark);
}

void PtySession::feed(const char* bytes, std::size_t length) {
  transcript_.append(bytes, length);
  vterm_input_write(vterm_, bytes, length);
  vterm_screen_flush_damage(vscreen_);
}

// Drains the terminal in chunks. An escape sequence or UTF-8 character cut between two reads is no
// problem, as libvterm keeps its parser state from one call to the next.
void PtySession::read_master() {
  if (master_ < 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      feed(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return;  // EAGAIN: nothing more for now; EIO: no slave left
  }
}

void PtySession::read_events() {
  Event event{};
  for (;;) {
    const ssize_t n = read(events_, &event, sizeof event);
    if (n != sizeof event) return;
    if (event.kind != kStatus) continue;
    const int status = event.value;
    // stopped_ is the latest state and stops_ a running count. If a stop and a continue arrive in
    // the same call, only the count still shows the stop.
    if (WIFSTOPPED(status)) {
      stopped_ = true;
      ++stops_;
    } else if (WIFCONTINUED(status)) {
      stopped_ = false;
    } else {
      ended_ = true;
      stopped_ = false;
      status_.exited = WIFEXITED(status);
      status_.code = status_.exited ? WEXITSTATUS(status) : 0;
      status_.signaled = WIFSIGNALED(status);
      status_.signal = status_.signaled ? WTERMSIG(status) : 0;
    }
  }
}

// The timeout is the longest wait, and both sources are drained whatever poll() reports. Output is
// read before events, so text written between the two reads can still be pending when ended_ turns
// true; wait_exit() pumps once more for it.
void PtySession::pump(std::chrono::milliseconds timeout) {
  pollfd fds[2] = {{events_, POLLIN, 0}, {master_, POLLIN, 0}};
  const nfds_t count = master_ >= 0 ? 2 : 1;
  poll(fds, count, static_cast<int>(timeout.count()));
  read_master();
  read_events();
}

::testing::AssertionResult PtySession::wait_for(const std::function<bool()>& done,
                                                std::chrono::milliseconds guard,
                                                std::string_view what) {
  const auto give_up = Clock::now() + guard;
  // After the program has ended its last output may still be on its way
  // through the terminal; a short grace before calling it missing.
  std::optional<Clock::time_point> ended_at;
  // The condition is tested before the clock, so one that already holds succeeds even with a guard
  // of 0.
  for (;;) {
    if (done()) return ::testing::AssertionSuccess();
    const auto now = Clock::now();
    if (now >= give_up) {
      return ::testing::AssertionFailure()
             << "no " << what << " within " << guard.count() << " ms; the screen:\n"
             << dump();
    }
    // Cuts a hopeless wait short: with a guard of 5000 ms and an end noticed at 200 ms, the
    // failure comes soon after 1200 ms.
    if (ended_) {
      if (!ended_at) {
        ended_at = now;
      } else if (now - *ended_at > std::chrono::milliseconds(1000)) {
        return ::testing::AssertionFailure() << "the program ended (" << status_.describe()
                                             << ") without " << what << "; the screen:\n"
                                             << dump();
      }
    }
    pump(std::chrono::milliseconds(20));
  }
}

::testing::AssertionResult PtySession::wait_row(int r, std::string_view text,
                                                std::chrono::milliseconds guard) {
  const std::string what = "row " + std::to_string(r) + " reading \"" + std::string(text) + "\"";
  // The row must match in full. row() drops trailing spaces, so a text that ends in a space cannot
  // match.
  return wait_for([&] { return row(r) == text; }, guard, what);
}

std::optional<int> PtySession::wait_row_starting(int from, std::string_view prefix,
                                                 std::chrono::milliseconds guard) {
  std::optional<int> found;
  // The outcome shows in found, so the assertion result is dropped: the topmost matching row at or
  // below `from`, or nothing if the wait failed.
  wait_for(
      [&] {
        for (int r = from; r <= rows_; ++r)
          if (row(r).starts_with(prefix)) {
            found = r;
            return true;
          }
        return false;
      },
      guard);
  return found;
}

std::optional<ProcessStatus> PtySession::wait_exit(std::chrono::milliseconds guard) {
  const auto give_up = Clock::now() + guard;
  while (!ended_ && Clock::now() < give_up) pump(std::chrono::milliseconds(20));
  if (!ended_) return std::nullopt;
  // Whatever the program wrote last.
  pump(std::chrono::milliseconds(0));
  return status_;
}

::testing::AssertionResult PtySession::wait_stopped(std::chrono::milliseconds guard) {
  return wait_for([&] { return stopped_; }, guard, "stop");
}

// New output restarts the quiet period: with quiet at 100 ms and the last output at 60 ms, it
// returns at about 160 ms. kGuard bounds the wait for a program that keeps writing.
void PtySession::settle(std::chrono::milliseconds quiet) {
  auto until = Clock::now() + quiet;
  const auto give_up = Clock::now() + kGuard;
  while (Clock::now() < until && Clock::now() < give_up) {
    const std::size_t before = transcript_.size();
    pump(std::chrono::milliseconds(10));
    if (transcript_.size() != before) until = Clock::now() + quiet;
  }
}

// Goes to the program's whole process group. Inside the class this name hides the C function,
// which is why the constructor writes ::signal.
void PtySession::signal(int sig) {
  if (program_pid_ > 0) kill(-program_pid_, sig);
}

SignalSender::SignalSender(pid_t group, int sig, std::chrono::microseconds every, int count) {
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // nanosleep() wants seconds and nanoseconds: 1500000 microseconds become 1 s and 500000 * 1000
    // = 500000000 ns.
    const auto micros = every.count();
    timespec pause{static_cast<time_t>(micros / 1000000),
                   static_cast<long>(micros % 1000000) * 1000};
    for (int i = 0; i < count; ++i) {
      if (kill(-group, sig) != 0) _exit(1);  // the group is gone
      nanosleep(&pause, nullptr);
    }
    _exit(0);
  }
}

SignalSender::~SignalSender() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

// Does not wait, and is false while the sender is still at work. After the sender has been reaped
// its pid must not be waited for again, so the result is kept.
bool SignalSender::sent_all() {
  int status = 0;
  if (!reaped_ && waitpid(pid_, &status, WNOHANG) == pid_) {
    reaped_ = true;
    sent_all_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return sent_all_;
}

std::unique_ptr<SignalSender> PtySession::send_signals(int sig, std::chrono::microseconds every,
                                                       int count) const {
  return std::make_unique<SignalSender>(program_pid_, sig, every, count);
}

// Output that is already there is drained first, as it cannot be read after the close. With
// master_ at -1, type(), pump() and the answers to queries leave the terminal alone.
void PtySession::hangup() {
  read_master();
  if (master_ >= 0) close(master_);
  master_ = -1;
}

void PtySession::resize(int rows, int columns) {
  read_master();  // what was written at the old size is drawn at it
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vterm_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // The size change sends SIGWINCH to the foreground group. What the program draws in response is
  // read by a later pump, when libvterm already has the new size.
  ioctl(master_, TIOCSWINSZ, &size);
}

// Both calls just send a letter; the shell acts on it in its own loop, so a test has to wait for
// the effect.
void PtySession::bg() { (void)!write(commands_, "b", 1); }
void PtySession::fg() { (void)!write(commands_, "f", 1); }

TerminalModes PtySession::shell_modes() const {
  TerminalModes modes;
  // The shell derives its editor modes with the same function from the same starting modes, so the
  // two can be compared exactly.
  modes.raw = line_editor_modes(modes_before_.raw);
  return modes;
}

void PtySession::write_stdin(std::string_view bytes) {
  while (!bytes.empty() && stdin_write_ >= 0) {
    const ssize_t n = write(stdin_write_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::optional<long> PtySession::cpu_ms() const {
  std::ifstream stat("/proc/" + std::to_string(program_pid_) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The program's name stands in parentheses and may itself hold spaces or a ')', so the fields
  // are counted from the last one. No stat file gives an empty text and thus no value.
  const std::size_t name_end = text.rfind(')');
  if (name_end == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(name_end + 1));
  std::vector<std::string> field;
  for (std::string f; fields >> f;) field.push_back(f);
  // From the state (field 3) on: utime is field 14, stime field 15.
  if (field.size() < 13) return std::nullopt;
  // The list starts at field 3, so field n is at index n - 3: utime at 11, stime at 12. At 100
  // ticks a second, 7 + 3 ticks give 10 * 1000 / 100 = 100 ms.
  const long ticks = std::stol(field[11]) + std::stol(field[12]);
  return ticks * 1000 / sysconf(_SC_CLK_TCK);
}

// Writes to the slave, as another process on the same terminal would. The master is read after the
// loop, so the bytes should fit the terminal's buffer.
void PtySession::shell_writes(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(slave_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  pump(std::chrono::milliseconds(20));
}

// Reads what was typed and not taken by the program, waiting up to a second. In canonical mode
// nothing is ready before a line is complete; 0 also stands for an error.
long PtySession::read_typed(char* buffer, std::size_t size) {
  pollfd p{slave_, POLLIN, 0};
  if (poll(&p, 1, 1000) <= 0) return 0;
  const ssize_t n = read(slave_, buffer, size);
  return n < 0 ? 0 : static_cast<long>(n);
}

TerminalModes PtySession::modes_now() const {
  TerminalModes modes;
  // The session's own slave descriptor makes this work after the program has ended, so restored
  // modes can be compared with those from before.
  tcgetattr(slave_, &modes.raw);
  return modes;
}

}  // namespace velundra::e2e
