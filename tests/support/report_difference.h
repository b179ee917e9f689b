// How a fuzz target tells a run that differs from its reference's: where
// each of standard output, standard error and the exit status differs, on
// standard error, and then the run ended, for libFuzzer to keep the input.
#ifndef VALDREN_TESTS_SUPPORT_REPORT_DIFFERENCE_H_
#define VALDREN_TESTS_SUPPORT_REPORT_DIFFERENCE_H_

#include <cstdio>
#include <cstdlib>
#include <string>

#include "first_difference.h"
#include "in_process_dialogue.h"

// `setup` says what the run was given, in words of the target's own.
[[noreturn]] inline void report_difference(const in_process_run& run,
                                           const in_process_run& expected, const char* setup) {
  std::fprintf(stderr, "%s: differs from the reference\n", setup);
  const std::string output = first_difference(run.output, expected.output);
  const std::string errors = first_difference(run.errors, expected.errors);
  if (!output.empty()) {
    std::fprintf(stderr, "standard output: %s\n", output.c_str());
  }
  if (!errors.empty()) {
    std::fprintf(stderr, "standard error: %s\n", errors.c_str());
  }
  if (run.exit_status != expected.exit_status) {
    std::fprintf(stderr, "exit status: %d where %d was expected\n", run.exit_status,
                 expected.exit_status);
  }
  std::abort();
}

#endif  // VALDREN_TESTS_SUPPORT_REPORT_DIFFERENCE_H_
