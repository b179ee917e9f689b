#include "redirected_console.h"

#include <algorithm>
#include <utility>

input_source chunked_source(std::string input, std::size_t chunk) {
  return [input = std::move(input), chunk, next = std::size_t{0}](char* into,
                                                                  std::size_t room) mutable {
    const std::size_t count = std::min({chunk, room, input.size() - next});
    input.copy(into, count, next);
    next += count;
    return static_cast<long>(count);
  };
}

redirected_console::redirected_console(const std::string& input, std::size_t chunk,
                                       std::size_t block_size, std::string_view line_end)
    : input_(chunked_source(input, chunk), block_size, line_end),
      saved_input_(std::cin.rdbuf(&input_)),
      saved_output_(std::cout.rdbuf(&output_)),
      saved_errors_(std::cerr.rdbuf(&errors_)) {
  std::cin.clear();
}

redirected_console::~redirected_console() {
  std::cin.rdbuf(saved_input_);
  std::cout.rdbuf(saved_output_);
  std::cerr.rdbuf(saved_errors_);
  std::cin.clear();
  std::cout.clear();
  std::cerr.clear();
}

std::string redirected_console::take_unread() {
  std::string rest;
  for (int byte = input_.sbumpc(); byte != EOF; byte = input_.sbumpc()) {
    rest += static_cast<char>(byte);
  }
  return rest;
}
