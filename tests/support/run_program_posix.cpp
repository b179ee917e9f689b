// Starts the program with fork and exec, on POSIX systems.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "run_program_files.h"

namespace {

// In the child: puts path, opened with flags, on the descriptor target.
void redirect(const char* path, int flags, int target) {
  // This runs between fork and exec, where a failure can be told to the test just by the exit
  // status: 126 here, 127 when exec itself fails.
  const int fd = open(path, flags, 0600);
  // If target was closed, open may return that very number. There is then nothing to move, and
  // closing it would lose the stream.
  if (fd < 0 || (fd != target && dup2(fd, target) < 0)) {
    _exit(126);
  }
  if (fd != target) {
    close(fd);
  }
}

// Does for a descriptor that is already open what redirect does for a path, with the same care
// when it already has the wanted number.
void move_descriptor(int from, int target) {
  if (from != target) {
    dup2(from, target);
    close(from);
  }
}

// Waits for the child and reaps it, so it may be called once for each child. A program ended by
// signal 9 gives 137.
int exit_status(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

[[noreturn]] void exec_valdren(broken_pipe_signal broken_pipe,
                               const std::vector<std::string>& arguments = {}) {
  // An ignored signal stays ignored across exec. The default is set outright too, in case the test
  // process was itself started with SIGPIPE ignored.
  std::signal(SIGPIPE, broken_pipe == broken_pipe_signal::ignored ? SIG_IGN : SIG_DFL);
  std::vector<char*> argv;
#ifdef VALDREN_EMULATOR
  // A cross build's program runs under the emulator, which takes its path.
  for (const char* word : {VALDREN_EMULATOR}) {
    argv.push_back(const_cast<char*>(word));
  }
  argv.push_back(const_cast<char*>(VALDREN_EXECUTABLE));
#else
  argv.push_back(const_cast<char*>("valdren"));
#endif
  for (const std::string& argument : arguments) {
    // argv holds pointers into the arguments, so those strings must live until exec. The cast only
    // suits execv's signature, which doesn't change them.
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
#ifdef VALDREN_EMULATOR
  execv(argv[0], argv.data());
#else
  execv(VALDREN_EXECUTABLE, argv.data());
#endif
  // Reached only if exec failed. _exit, unlike exit, doesn't flush the child's copies of the
  // test's stream buffers, which would write their contents twice.
  _exit(127);
}

// The child's end of a socket that already holds `input`, and whose other
// end is gone with data of its own unread, which resets the connection:
// once `input` has been read, every read fails.
int socket_reset_after(const std::string& input) {
  int ends[2] = {-1, -1};
  // Nobody reads from ends[1] yet, so the input has to fit in the socket's buffer, or this write
  // would wait without end.
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0 ||
      write(ends[0], input.data(), input.size()) != static_cast<ssize_t>(input.size()) ||
      write(ends[1], "x", 1) != 1) {
    ADD_FAILURE() << "no socket for the input";
  }
  close(ends[0]);
  return ends[1];
}

void redirect_input(const program_setup& setup, const std::string& input_path, int socket_end) {
  switch (setup.input_from) {
    case input_kind::reset_after_text:
      return move_descriptor(socket_end, STDIN_FILENO);
    case input_kind::text:
      return redirect(input_path.c_str(), O_RDONLY, STDIN_FILENO);
    case input_kind::closed:
      // A later redirect may open its file on the freed descriptor 0, but it then moves the file
      // to its target and closes 0 again, so the program still starts without input.
      close(STDIN_FILENO);
      return;
    case input_kind::empty_device:
      return redirect("/dev/null", O_RDONLY, STDIN_FILENO);
    case input_kind::directory:
      return redirect("/", O_RDONLY, STDIN_FILENO);
    case input_kind::output_file:
      return redirect(setup.output_file.c_str(), O_RDONLY, STDIN_FILENO);
  }
}

// Called in the child, so the caps bind the program and not the test. The core size of 0 keeps a
// crash at the cap from leaving a core file.
void limit_memory(long bytes) {
  const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  setrlimit(RLIMIT_AS, &limit);
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
}

// The signal that the cap then sends ends the program.
void limit_processor_time(int seconds) {
  // A program that sleeps in a read uses no processor time, so this cap stops one that spins, not
  // one that waits.
  const rlimit limit{static_cast<rlim_t>(seconds), static_cast<rlim_t>(seconds)};
  setrlimit(RLIMIT_CPU, &limit);
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
}

// Reads what the program writes into the pipe, up to count bytes, and then
// closes the pipe as a reader such as head would.
std::string read_then_close(int pipe_end, long count) {
  std::string taken;
  char buffer[4096];
  while (static_cast<long>(taken.size()) < count) {
    // Never asks for more than is still wanted: a count of 5000 is read as at most 4096 bytes and
    // then the rest. A count of 0 closes the pipe unread.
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

unsigned long this_process_id() {
  return static_cast<unsigned long>(getpid());
}

// The pipe and the socket are made before the fork, so that both processes hold them. The child
// then puts its streams in place, sets its limits and becomes the program, while the parent lets
// go of the child's ends, reads, waits and collects the files.
program_run run_program(const program_setup& setup) {
  const std::string input_path = temp_path("input");
  const std::string output_path = temp_path("output");
  const std::string errors_path = temp_path("errors");
  // The unnamed stream is closed at the end of this statement, so the input is complete before the
  // child opens it.
  std::ofstream(input_path, std::ios::binary) << setup.input;
  const bool piped = setup.output_to == output_kind::pipe_reader_leaves;
  int pipe_ends[2] = {-1, -1};
  if (piped && pipe(pipe_ends) != 0) {
    ADD_FAILURE() << "no pipe";
  }

  const int socket_end =
      setup.input_from == input_kind::reset_after_text ? socket_reset_after(setup.input) : -1;

  const pid_t child = fork();
  if (child == 0) {
    redirect_input(setup, input_path, socket_end);
    if (piped) {
      // While the child held a read end of its own, the pipe would still have a reader after the
      // test's went away, and writes would not fail.
      close(pipe_ends[0]);
      move_descriptor(pipe_ends[1], STDOUT_FILENO);
    } else if (!setup.output_file.empty()) {
      redirect(setup.output_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, STDOUT_FILENO);
    } else {
      redirect(setup.output_to == output_kind::full_device ? "/dev/full" : output_path.c_str(),
               O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
    }
    redirect(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
    if (setup.output_to == output_kind::closed) {
      close(STDOUT_FILENO);
    }
    // Must follow the setup of standard output. Both descriptors then share one file offset, so
    // neither stream overwrites the other.
    if (setup.errors_with_output) {
      dup2(STDOUT_FILENO, STDERR_FILENO);
    }
    if (setup.memory_limit > 0) {
      limit_memory(setup.memory_limit);
    }
    if (setup.time_limit > 0) {
      limit_processor_time(setup.time_limit);
    }
    if (!setup.working_folder.empty() && chdir(setup.working_folder.c_str()) != 0) {
      _exit(126);
    }
    exec_valdren(setup.broken_pipe, setup.arguments);
  }
  if (socket_end >= 0) {
    close(socket_end);
  }
  std::string output;
  if (piped) {
    // As long as the test held this write end, its read would never see the end of the output of a
    // program that ends early.
    close(pipe_ends[1]);
    output = read_then_close(pipe_ends[0], setup.pipe_reader_takes);
  }
  // The pipe is read and closed before the wait, since a program blocked on a full pipe would
  // otherwise never end.
  const int status = exit_status(child);
  if (!piped) {
    output = read_file(setup.output_file.empty() ? output_path : setup.output_file);
  }
  program_run run{output, read_file(errors_path), status};
  // Only the runner's own files are removed, once they have been read; a setup's output_file is
  // left to the test.
  unlink(input_path.c_str());
  unlink(output_path.c_str());
  unlink(errors_path.c_str());
  return run;
}

// A pid of -1 means there is no child to wait for, and a from_program of -1 that the output is no
// longer read.
struct program_session::process {
  pid_t pid = -1;
  int to_program = -1;
  int from_program = -1;
  std::string errors_path = temp_path("session_errors");
};

program_session::program_session(broken_pipe_signal broken_pipe)
    : process_(std::make_unique<process>()) {
  int input[2];
  int output[2];
  if (pipe(input) != 0 || pipe(output) != 0) {
    ADD_FAILURE() << "no pipe";
    return;
  }
  process_->pid = fork();
  if (process_->pid == 0) {
    // If the child kept this write end, closing to_program in finish would not give the program
    // its end of input.
    close(input[1]);
    close(output[0]);
    move_descriptor(input[0], STDIN_FILENO);
    move_descriptor(output[1], STDOUT_FILENO);
    redirect(process_->errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
    exec_valdren(broken_pipe);
  }
  close(input[0]);
  close(output[1]);
  process_->to_program = input[1];
  process_->from_program = output[0];
}

program_session::~program_session() {
  // finish sets pid back to -1, so a session that the test has finished isn't waited for a second
  // time.
  if (process_->pid > 0) {
    finish();
  }
  unlink(process_->errors_path.c_str());
}

void program_session::type(const std::string& keys) {
  // Nothing is added to the keys, so a line needs its own line feed in them.
  if (write(process_->to_program, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    ADD_FAILURE() << "could not type " << keys;
  }
}

std::string program_session::read_until(const std::string& ending) {
  std::string arrived;
  pollfd readable{process_->from_program, POLLIN, 0};
  // The 5000 milliseconds start anew with each poll, so output that keeps arriving can take longer
  // in all. When the program closes its end, poll reports that too, and the read of 0 bytes ends
  // the loop.
  while (!arrived.ends_with(ending) && poll(&readable, 1, 5000) == 1) {
    char buffer[4096];
    const ssize_t got = read(process_->from_program, buffer, sizeof buffer);
    if (got <= 0) {
      break;
    }
    arrived.append(buffer, static_cast<std::size_t>(got));
  }
  return arrived;
}

void program_session::stop_reading() {
  close(process_->from_program);
  // Keeps finish from closing the same number again, which another file may have been given by
  // then.
  process_->from_program = -1;
}

int program_session::finish() {
  // The end of input comes first, so that a program waiting for an answer can end. With the output
  // end closed too, it can't block on a pipe that nobody empties, and the wait can follow.
  close(process_->to_program);
  if (process_->from_program >= 0) {
    close(process_->from_program);
  }
  const int status = exit_status(process_->pid);
  process_->pid = -1;
  return status;
}

std::string program_session::errors() const {
  return read_file(process_->errors_path);
}
