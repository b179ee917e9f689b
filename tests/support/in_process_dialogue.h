// The whole dialogue run inside a test or fuzz process, with its input
// handed out in chunks of a chosen size, and a plain second telling of the
// same dialogue to hold it against.
#ifndef VALDREN_TESTS_SUPPORT_IN_PROCESS_DIALOGUE_H_
#define VALDREN_TESTS_SUPPORT_IN_PROCESS_DIALOGUE_H_

#include <cstddef>
#include <string>

#include "console_buffer.h"

struct dialogue_run {
  std::string output;
  std::string errors;
  int exit_status;
};

// Input handed out chunk bytes at a time to a buffer that reads blocks of
// block_size.
dialogue_run run_in_process(const std::string& input, std::size_t chunk,
                            std::size_t block_size = console_buffer::default_block_size);

// What the dialogue must write for input, and its exit status, worked out
// with nothing but the standard library's own extraction from an
// std::istringstream. Errors are not told, since input in memory can't fail.
dialogue_run reference_dialogue(const std::string& input);

#endif  // VALDREN_TESTS_SUPPORT_IN_PROCESS_DIALOGUE_H_
