// Runs the built valdren as its users do: a given standard input, and its
// whole standard output, standard error and exit status. The program is
// started the platform's way, in run_program_posix.cpp or
// run_program_windows.cpp. A setup that the platform can't make (a full
// device, a signal, an address-space cap on Windows) fails the test, so
// the tests that need one are built only where it can be made.
#ifndef VALDREN_TESTS_SUPPORT_RUN_PROGRAM_H_
#define VALDREN_TESTS_SUPPORT_RUN_PROGRAM_H_

#include <memory>
#include <string>
#include <vector>

enum class input_kind {
  text,          // the setup's input, from a file
  closed,        // no standard input at all
  empty_device,  // /dev/null, or NUL on Windows
  directory,
  // The setup's input from a socket whose other end is reset once the
  // input has been sent: every read after the input fails. POSIX only.
  reset_after_text,
  // The setup's output_file, which standard output is added to too.
  output_file,
};

enum class output_kind {
  file,         // read back once the program ends
  full_device,  // /dev/full: every write fails
  // A pipe whose reader takes `pipe_reader_takes` bytes and goes away.
  pipe_reader_leaves,
  closed,  // no standard output at all; POSIX only
};

// What a write to a pipe whose reader has gone does: the signal it raises
// ends the program, as it does unless ignored, or, ignored, it only fails
// the write. Windows has no such signal, and always fails the write.
enum class broken_pipe_signal { ends_the_program, ignored };

struct program_setup {
  std::string input;
  // The arguments after the program's name.
  std::vector<std::string> arguments = {};
  // Where the program starts; empty for the test's own folder.
  std::string working_folder = "";
  // A file, named as the test names it, that standard output is added to
  // and read back from; empty for a file of the runner's own.
  std::string output_file = "";
  // Whether standard error goes where standard output does, so that the
  // output holds both in the order they were written.
  bool errors_with_output = false;
  input_kind input_from = input_kind::text;
  output_kind output_to = output_kind::file;
  long pipe_reader_takes = 0;
  broken_pipe_signal broken_pipe = broken_pipe_signal::ends_the_program;
  // A cap on the address space, in bytes; 0 for none.
  long memory_limit = 0;
  // A cap in seconds, 0 for none, that ends a program caught in a loop, so
  // that a test of a read that could spin fails instead of hanging: POSIX
  // caps the processor time, Windows the time the program runs.
  int time_limit = 0;
};

struct program_run {
  std::string output;
  std::string errors;
  int exit_status;  // 128 plus the signal number when a signal ended it
};

program_run run_program(const program_setup& setup);
inline program_run run_program(const std::string& input) {
  return run_program(program_setup{input});
}

// The program held in a dialogue over pipes, as a user holds it at a
// terminal: each answer is typed only once the output asking for it has
// arrived, and input stays open in between.
class program_session {
 public:
  explicit program_session(broken_pipe_signal broken_pipe = broken_pipe_signal::ends_the_program);
  ~program_session();
  program_session(const program_session&) = delete;
  program_session& operator=(const program_session&) = delete;

  void type(const std::string& keys);
  // What arrives until it ends with `ending`, or until a few seconds pass
  // without it, so that a program that waits without prompting fails the
  // test rather than hanging it.
  std::string read_until(const std::string& ending);
  // Stops reading the program's output, as a reader that goes away does.
  void stop_reading();
  // Closes the input, waits for the program to end, and returns its exit
  // status.
  int finish();
  // What the program wrote on standard error; complete once it has ended.
  std::string errors() const;

 private:
  struct process;
  std::unique_ptr<process> process_;
};

#endif  // VALDREN_TESTS_SUPPORT_RUN_PROGRAM_H_
