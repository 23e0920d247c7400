/*
 * Forks a child whose standard streams are wired as a PipeRun asks, then feeds its input and
 * collects its output under one deadline. Pipes and temporary files are made before the fork; the
 * child turns them into descriptors 0 to 2 while the parent keeps the opposite ends. One poll loop
 * serves the pipes together, since writing the whole input first could deadlock with a program
 * blocked on its own output. Exit status and file output are collected after that loop.
 */
#include "e2e/pipe_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "e2e/child_setup.h"

namespace velundra::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// A file in /tmp that is gone again when the run is over.
class TempFile {
 public:
  explicit TempFile(const std::string& contents) {
    char name[] = "/tmp/velundra-e2e-XXXXXX";
    fd_ = mkstemp(name);
    if (fd_ < 0) throw std::runtime_error("mkstemp");
    path_ = name;
    if (write(fd_, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size()))
      throw std::runtime_error("temp file write");
  }
  ~TempFile() {
    close(fd_);
    unlink(path_.c_str());
  }
  const std::string& path() const { return path_; }
  std::string read_all() const {
    std::string out;
    char buffer[65536];
    ssize_t n;
    // pread() takes its own offset, so the position the constructor's write left at the end of the
    // contents does not matter. End of file (0) or an error (-1) ends the loop.
    for (off_t at = 0; (n = pread(fd_, buffer, sizeof buffer, at)) > 0; at += n)
      out.append(buffer, static_cast<std::size_t>(n));
    return out;
  }

 private:
  int fd_ = -1;
  std::string path_;
};

int open_device(Stream kind, int flags) {
  return open(kind == Stream::kDevFull ? "/dev/full" : "/dev/null", flags);
}

// Code and signal number have a meaning only in their own case, so the other is set to 0: exit
// status 3 gives exited, code 3, signal 0.
ProcessStatus decode(int status) {
  ProcessStatus out;
  out.exited = WIFEXITED(status);
  out.code = out.exited ? WEXITSTATUS(status) : 0;
  out.signaled = WIFSIGNALED(status);
  out.signal = out.signaled ? WTERMSIG(status) : 0;
  return out;
}

}  // namespace

PipeResult run_without_terminal(const PipeRun& run) {
  ::signal(SIGPIPE, SIG_IGN);
  std::optional<TempFile> in_file, out_file;
  if (run.stdin_kind == Stream::kFile) in_file.emplace(run.input);
  if (run.stdout_kind == Stream::kFile) out_file.emplace("");

  // The error pipe is made even when standard error is /dev/full or closed; the parent then reads
  // end of file once the child has closed its copy.
  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
  if ((run.stdin_kind == Stream::kPipe && pipe(in) != 0) ||
      (run.stdout_kind == Stream::kPipe && pipe(out) != 0) || pipe(err) != 0)
    throw std::runtime_error("pipe");

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    setsid();
    int stdin_fd = in[0];
    if (run.stdin_kind == Stream::kFile) stdin_fd = open(in_file->path().c_str(), O_RDONLY);
    if (run.stdin_kind == Stream::kDevNull || run.stdin_kind == Stream::kDevFull)
      stdin_fd = open_device(run.stdin_kind, O_RDONLY);
    int stdout_fd = out[1];
    if (run.stdout_kind == Stream::kFile) stdout_fd = open(out_file->path().c_str(), O_WRONLY);
    if (run.stdout_kind == Stream::kDevNull || run.stdout_kind == Stream::kDevFull)
      stdout_fd = open_device(run.stdout_kind, O_WRONLY);
    if (run.stdout_kind == Stream::kBrokenPipe) {
      int broken[2];
      if (pipe(broken) == 0) {
        close(broken[0]);
        stdout_fd = broken[1];
      }
    }
    dup2(stdin_fd, STDIN_FILENO);
    dup2(stdout_fd, STDOUT_FILENO);
    if (run.stdout_kind == Stream::kClosed) close(STDOUT_FILENO);
    if (run.stderr_kind == Stream::kDevFull) {
      dup2(open_device(Stream::kDevFull, O_WRONLY), STDERR_FILENO);
    } else if (run.stderr_kind == Stream::kClosed) {
      close(STDERR_FILENO);
    } else {
      dup2(err[1], STDERR_FILENO);
    }
    if (run.nonblocking_stdout)
      fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
    // The originals must go after dup2(): a leftover in[1] would keep the program from seeing the
    // end of its own input. Numbers 0 to 2 are spared because they are its streams by now.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
      if (fd > STDERR_FILENO) close(fd);
    if (run.file_size_limit > 0) {
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = static_cast<rlim_t>(run.file_size_limit);
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(124);
    }
    exec_program(run.arguments, run.environment, run.ignored_signals);
  }

  PipeResult result;
  // The parent gives up the child's ends, or its own write ends would hold back the end of file on
  // the reads below.
  if (in[0] >= 0) close(in[0]);
  if (out[1] >= 0) close(out[1]);
  close(err[1]);
  int to_program = in[1];
  int from_program = out[0];
  int errors = err[0];
  for (int fd : {to_program, from_program, errors})
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

  std::size_t written = 0;
  if (to_program >= 0 && run.input.empty()) {
    close(to_program);
    to_program = -1;
  }
  if (run.nonblocking_stdout) usleep(200000);  // not a measure: time for the pipe to fill
  // Only a guard against a hang.
  const auto give_up = Clock::now() + std::chrono::seconds(20);
  while ((to_program >= 0 || from_program >= 0 || errors >= 0) && Clock::now() < give_up) {
    pollfd fds[3] = {{to_program, POLLOUT, 0}, {from_program, POLLIN, 0}, {errors, POLLIN, 0}};
    // The 100 ms limit lets the loop look at the deadline even if no pipe stirs. poll() skips
    // negative descriptors, so finished pipes can stay in the array.
    poll(fds, 3, 100);
    if (to_program >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(to_program, run.input.data() + written, run.input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == run.input.size()) {
        close(to_program);
        to_program = -1;
      }
    }
    char buffer[65536];
    if (from_program >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t n = read(from_program, buffer, sizeof buffer);
      if (n > 0) result.out.append(buffer, static_cast<std::size_t>(n));
      // A read is kept whole: with a limit of 10 and a first read of 4096 bytes, result.out holds
      // 4096 bytes and the pipe is closed.
      const bool enough = run.close_stdout_after && result.out.size() >= *run.close_stdout_after;
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR) || enough) {
        close(from_program);
        from_program = -1;
      }
    }
    if (errors >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t n = read(errors, buffer, sizeof buffer);
      if (n > 0) result.err.append(buffer, static_cast<std::size_t>(n));
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        close(errors);
        errors = -1;
      }
    }
  }
  for (int fd : {to_program, from_program, errors})
    if (fd >= 0) close(fd);

  int status = 0;
  // The deadline is shared with the loop above. If the pipes used up the 20 seconds, got stays 0
  // and the program is killed without a further wait.
  pid_t got = 0;
  while (Clock::now() < give_up && (got = waitpid(pid, &status, WNOHANG)) == 0) usleep(5000);
  if (got == pid) {
    result.status = decode(status);
  } else {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  if (out_file) result.out = out_file->read_all();
  return result;
}

}  // namespace velundra::e2e
