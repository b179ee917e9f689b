/*
 * Forks and execs the built program with its standard streams redirected, then collects its output
 * and exit status. A one-shot run passes input through a temporary file, lets the child set up its
 * streams and limits before the exec, and reads the results back after the wait. A session instead
 * holds two pipes open, so that typing and reading can alternate until finishing closes both ends
 * and reaps the child.
 */
#include "run_valdren.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>

namespace {

std::string temp_path(const char* name) {
  // The process id keeps test processes running side by side apart; runs within one process share
  // the same names, so they must follow one another.
  return testing::TempDir() + "valdren_" + std::to_string(getpid()) + "_" + name;
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

void redirect(const char* path, int flags, int target) {
  const int fd = open(path, flags, 0600);
  // With standard input closed, open may return 0: for target 1 it is duplicated and 0 closed
  // again, so input stays closed. A descriptor that already is the target must stay open.
  if (fd < 0 || (fd != target && dup2(fd, target) < 0)) {
    _exit(126);
  }
  if (fd != target) {
    close(fd);
  }
}

// Runs in the forked child; never returns.
[[noreturn]] void exec_valdren(const valdren_setup& setup, const std::string& input_path,
                               const std::string& output_path, const std::string& errors_path,
                               const int pipe_ends[2]) {
  if (setup.input_path != nullptr && *setup.input_path == '\0') {
    close(STDIN_FILENO);
  } else {
    redirect(setup.input_path != nullptr ? setup.input_path : input_path.c_str(), O_RDONLY,
             STDIN_FILENO);
  }
  if (setup.pipe_reader_takes >= 0) {
    // A reading end left open here would keep the pipe from breaking once the parent stops
    // reading.
    close(pipe_ends[0]);
    dup2(pipe_ends[1], STDOUT_FILENO);
    close(pipe_ends[1]);
  } else {
    redirect(setup.output_path != nullptr ? setup.output_path : output_path.c_str(),
             O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
  }
  redirect(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
  if (setup.memory_limit > 0) {
    const rlimit limit{static_cast<rlim_t>(setup.memory_limit),
                       static_cast<rlim_t>(setup.memory_limit)};
    setrlimit(RLIMIT_AS, &limit);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
  }
  // An ignored signal stays ignored across exec, so the default is set explicitly too.
  std::signal(SIGPIPE, setup.ignore_broken_pipe ? SIG_IGN : SIG_DFL);
  execl(VALDREN_EXECUTABLE, "valdren", static_cast<char*>(nullptr));
  _exit(127);
}

// Reads what the program writes into the pipe, up to count bytes, and then
// closes the pipe as a reader such as head would.
std::string read_then_close(int pipe_end, long count) {
  std::string taken;
  char buffer[4096];
  while (static_cast<long>(taken.size()) < count) {
    // For a count of 5000, the first read asks for 4096 bytes and, if filled, the next for 904, so
    // no more than count is taken.
    const auto wanted = std::min<long>(sizeof buffer, count - static_cast<long>(taken.size()));
    const ssize_t got = read(pipe_end, buffer, static_cast<std::size_t>(wanted));
    if (got <= 0) {
      break;
    }
    taken.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipe_end);
  return taken;
}

}  // namespace

valdren_run run_valdren(const valdren_setup& setup) {
  const std::string input_path = temp_path("input");
  const std::string output_path = temp_path("output");
  const std::string errors_path = temp_path("errors");
  // The temporary stream closes at the end of this statement, so the input is on disk before the
  // fork.
  std::ofstream(input_path, std::ios::binary) << setup.input;
  int pipe_ends[2] = {-1, -1};
  if (setup.pipe_reader_takes >= 0 && pipe(pipe_ends) != 0) {
    ADD_FAILURE() << "no pipe";
  }

  const pid_t child = fork();
  if (child == 0) {
    exec_valdren(setup, input_path, output_path, errors_path, pipe_ends);
  }
  std::string piped;
  if (setup.pipe_reader_takes >= 0) {
    // While the parent held this end, a read would not see the end of output shorter than the
    // count.
    close(pipe_ends[1]);
    piped = read_then_close(pipe_ends[0], setup.pipe_reader_takes);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A run ended by SIGPIPE, signal 13, gives 141.
  valdren_run run{setup.pipe_reader_takes >= 0 ? piped : read_file(output_path),
                  read_file(errors_path),
                  WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status)};
  unlink(input_path.c_str());
  unlink(output_path.c_str());
  unlink(errors_path.c_str());
  return run;
}

valdren_session::valdren_session() {
  int input[2];
  int output[2];
  if (pipe(input) != 0 || pipe(output) != 0) {
    ADD_FAILURE() << "no pipe";
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    for (const int end : {input[0], input[1], output[0], output[1]}) {
      close(end);
    }
    execl(VALDREN_EXECUTABLE, "valdren", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  to_program_ = input[1];
  from_program_ = output[0];
}

valdren_session::~valdren_session() {
  if (pid_ > 0) {
    finish();
  }
}

void valdren_session::type(const std::string& keys) {
  if (write(to_program_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    ADD_FAILURE() << "could not type " << keys;
  }
}

std::string valdren_session::read_until(const std::string& ending) {
  std::string arrived;
  const auto ends_as_wanted = [&] {
    return arrived.size() >= ending.size() &&
           arrived.compare(arrived.size() - ending.size(), ending.size(), ending) == 0;
  };
  pollfd readable{from_program_, POLLIN, 0};
  // The five seconds start anew with each piece that arrives. A closed pipe also wakes poll, and
  // the read of 0 then ends the loop.
  while (!ends_as_wanted() && poll(&readable, 1, 5000) == 1) {
    char buffer[4096];
    const ssize_t got = read(from_program_, buffer, sizeof buffer);
    if (got <= 0) {
      break;
    }
    arrived.append(buffer, static_cast<std::size_t>(got));
  }
  return arrived;
}

int valdren_session::finish() {
  // Both ends close before the wait, so a program still reading input meets its end instead of
  // blocking forever.
  close(to_program_);
  close(from_program_);
  int status = 0;
  waitpid(pid_, &status, 0);
  // Tells the destructor that the child is already reaped.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
