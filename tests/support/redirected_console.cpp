/*
 * Swaps the stream buffers of std::cin, std::cout and std::cerr for the object's own while it
 * lives, and puts the old ones back when it is destroyed. Input flows from a source through
 * input_, and output through output_ into written_, from which output() answers.
 */
#include "redirected_console.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "main.h"

input_source chunked_source(std::string input, std::size_t chunk) {
  struct unread_input {
    std::string bytes;
    std::size_t next = 0;
  };
  // Shared, so that copies of the read function go on from one common offset.
  const auto state = std::make_shared<unread_input>(unread_input{std::move(input)});
  input_source source;
  source.read = [state, chunk](char* into, std::size_t room) {
    const std::size_t count = std::min({chunk, room, state->bytes.size() - state->next});
    state->bytes.copy(into, count, state->next);
    state->next += count;
    return static_cast<std::ptrdiff_t>(count);
  };
  return source;
}

redirected_console::redirected_console(std::string input, std::size_t chunk, std::size_t block_size,
                                       std::string_view line_end, std::size_t output_size)
    : redirected_console(chunked_source(std::move(input), chunk), block_size, line_end,
                         output_size) {}

redirected_console::redirected_console(input_source source, std::size_t block_size,
                                       std::string_view line_end, std::size_t output_size)
    : input_(std::move(source), block_size, line_end),
      output_(
          [this](const char* bytes, std::size_t count) {
            written_.append(bytes, count);
            return static_cast<std::ptrdiff_t>(count);
          },
          output_size),
      saved_input_(install_input_buffer(std::cin, input_)),
      saved_output_(std::cout.rdbuf(&output_)),
      saved_errors_(std::cerr.rdbuf(&errors_)) {
  // An end-of-file or failure state left by earlier use of std::cin would make the next reads fail
  // at once.
  std::cin.clear();
}

redirected_console::~redirected_console() {
  uninstall_input_buffer(std::cin, saved_input_);
  std::cout.rdbuf(saved_output_);
  std::cerr.rdbuf(saved_errors_);
  std::cin.clear();
  std::cout.clear();
  std::cerr.clear();
}

int redirected_console::run_dialogue() {
  return ::run_dialogue(input_, output_);
}

std::string redirected_console::output() {
  // Bytes still held in output_ reach written_ by this flush.
  std::cout.flush();
  return written_;
}

std::string redirected_console::take_unread() {
  std::string rest;
  // Reads the buffer directly, so it works even when std::cin is in a failed state.
  for (int byte = input_.sbumpc(); byte != EOF; byte = input_.sbumpc()) {
    rest += static_cast<char>(byte);
  }
  return rest;
}
