// The whole dialogue run inside a test or fuzz process, with its input
// handed out in chunks of a chosen size, and a plain second telling of the
// same dialogue to hold it against.
#ifndef VALDREN_TESTS_SUPPORT_IN_PROCESS_DIALOGUE_H_
#define VALDREN_TESTS_SUPPORT_IN_PROCESS_DIALOGUE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "input_buffer.h"
#include "output_buffer.h"

struct in_process_run {
  std::string output;
  std::string errors;
  int exit_status;
};

// Input handed out `chunk` bytes at a time to a buffer that reads blocks of
// `block_size` and takes `line_end` for the line end of its input, and
// output gathered in a buffer of `output_size`.
in_process_run run_in_process(std::string input, std::size_t chunk,
                              std::size_t block_size = input_buffer::default_block_size,
                              std::string_view line_end = platform::text_line_end,
                              std::size_t output_size = output_buffer::default_buffer_size);

// The same, with input from `source`, for input made as it is read.
in_process_run run_in_process(input_source source, std::size_t block_size,
                              std::string_view line_end, std::size_t output_size);

// What the dialogue must write for `input`, whose line end is `line_end`, on
// standard output and standard error, and its exit status, worked out with
// nothing but the standard library's own extraction from an
// std::istringstream, and a line of numerals split where white space
// stands. Input in memory can't fail, so no read error is told; where
// `read_past_end` is given, it tells whether the dialogue had to read past
// the input's last byte, where a read that failed there would have told it
// so. (A CR at the end of a CR LF input is left to the caller: whether the
// buffer reads on to see if a line feed follows depends on its reads.)
in_process_run reference_dialogue(std::string input,
                                  std::string_view line_end = platform::text_line_end,
                                  bool* read_past_end = nullptr);

#endif  // VALDREN_TESTS_SUPPORT_IN_PROCESS_DIALOGUE_H_
