// Feeds std::cin from a string and captures std::cout while it lives, so
// that the reads and the commands can be tested inside the test process.
#ifndef VALDREN_TESTS_REDIRECTED_CONSOLE_H_
#define VALDREN_TESTS_REDIRECTED_CONSOLE_H_

#include <iostream>
#include <sstream>
#include <string>

class redirected_console {
 public:
  explicit redirected_console(const std::string& input)
      : input_(input),
        saved_input_(std::cin.rdbuf(&input_)),
        saved_output_(std::cout.rdbuf(&output_)) {
    std::cin.clear();
  }
  ~redirected_console() {
    std::cin.rdbuf(saved_input_);
    std::cout.rdbuf(saved_output_);
    std::cin.clear();
    std::cout.clear();
  }
  redirected_console(const redirected_console&) = delete;
  redirected_console& operator=(const redirected_console&) = delete;

  std::string output() const { return output_.str(); }
  // Takes what the reads have left of the input.
  std::string take_unread() {
    std::string rest;
    for (int byte = input_.sbumpc(); byte != EOF; byte = input_.sbumpc()) {
      rest += static_cast<char>(byte);
    }
    return rest;
  }

 private:
  std::stringbuf input_;
  std::stringbuf output_;
  std::streambuf* saved_input_;
  std::streambuf* saved_output_;
};

#endif  // VALDREN_TESTS_REDIRECTED_CONSOLE_H_
