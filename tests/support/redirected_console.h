// Feeds std::cin through the program's own buffer from a string, handed out
// a chosen number of bytes at a time, and captures std::cout, through the
// program's own buffer too, and std::cerr while it lives, so that the reads,
// the commands and the whole dialogue can run inside a test or fuzz process.
#ifndef VALDREN_TESTS_SUPPORT_REDIRECTED_CONSOLE_H_
#define VALDREN_TESTS_SUPPORT_REDIRECTED_CONSOLE_H_

#include <cstddef>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "input_buffer.h"
#include "output_buffer.h"

// Hands out `input` at most `chunk` bytes at a time, as a pipe may.
input_source chunked_source(std::string input, std::size_t chunk);

class redirected_console {
 public:
  static constexpr std::size_t whole = std::numeric_limits<std::size_t>::max();

  explicit redirected_console(std::string input, std::size_t chunk = whole,
                              std::size_t block_size = input_buffer::default_block_size,
                              std::string_view line_end = platform::text_line_end,
                              std::size_t output_size = output_buffer::default_buffer_size);
  // Input from `source`, for input made as it is read.
  redirected_console(input_source source, std::size_t block_size, std::string_view line_end,
                     std::size_t output_size);
  ~redirected_console();
  redirected_console(const redirected_console&) = delete;
  redirected_console& operator=(const redirected_console&) = delete;

  input_buffer& input() { return input_; }
  // Holds the program's whole dialogue over this console.
  int run_dialogue();
  // What has been written to std::cout, all of it.
  std::string output();
  std::string errors() const { return errors_.str(); }
  // Takes what the reads have left of the input.
  std::string take_unread();

 private:
  input_buffer input_;
  std::string written_;
  output_buffer output_;
  std::stringbuf errors_;
  std::streambuf* saved_input_;
  std::streambuf* saved_output_;
  std::streambuf* saved_errors_;
};

#endif  // VALDREN_TESTS_SUPPORT_REDIRECTED_CONSOLE_H_
