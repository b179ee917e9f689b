// Runs the built valdren as its users do: a given standard input, and its
// whole standard output, standard error and exit status.
#ifndef VALDREN_TESTS_RUN_VALDREN_H_
#define VALDREN_TESTS_RUN_VALDREN_H_

#include <string>

struct valdren_setup {
  std::string input;
  // Standard input from this path instead of from input; closed if empty.
  const char* input_path = nullptr;
  // Standard output to this path instead of to a file the test reads back.
  const char* output_path = nullptr;
  // Standard output into a pipe whose reader takes this many bytes and then
  // goes away; negative for no pipe.
  long pipe_reader_takes = -1;
  bool ignore_broken_pipe = false;
  // A cap on the address space, in bytes; 0 for none.
  long memory_limit = 0;
};

struct valdren_run {
  std::string output;
  std::string errors;
  int exit_status;  // 128 plus the signal number when a signal ended it
};

valdren_run run_valdren(const valdren_setup& setup);
inline valdren_run run_valdren(const std::string& input) {
  return run_valdren(valdren_setup{input});
}

// The program held in a dialogue over pipes, as a user holds it at a
// terminal: each answer is typed only once the output asking for it has
// arrived, and input stays open in between.
class valdren_session {
 public:
  valdren_session();
  ~valdren_session();
  valdren_session(const valdren_session&) = delete;
  valdren_session& operator=(const valdren_session&) = delete;

  void type(const std::string& keys);
  // What arrives until it ends with ending, or until a few seconds pass
  // without it, so that a program that waits without prompting fails the
  // test rather than hanging it.
  std::string read_until(const std::string& ending);
  // Closes the input and returns the exit status.
  int finish();

 private:
  int pid_ = -1;
  int to_program_ = -1;
  int from_program_ = -1;
};

#endif  // VALDREN_TESTS_RUN_VALDREN_H_
