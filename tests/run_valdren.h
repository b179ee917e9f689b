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

#endif  // VALDREN_TESTS_RUN_VALDREN_H_
