// Valdren: encrypts a line of text as binary numerals of shifted byte codes,
// and decrypts them back, in a dialogue on standard input and output.
//
// The tests and fuzz targets build this file with main renamed to
// valdren_main, and call run_dialogue over input of their own.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "cipher_commands.h"
#include "console_input.h"

namespace {

// A pipe holds 64 KiB unless asked for more. Larger pipes let each read take
// a whole block and each write leave a whole chunk without waiting for the
// process at the other end. Where a descriptor is no pipe, or the system
// knows no such request, nothing changes.
void enlarge_pipes() {
#ifdef F_SETPIPE_SZ
  constexpr int pipe_size = 1 << 20;
  fcntl(STDIN_FILENO, F_SETPIPE_SZ, pipe_size);
  fcntl(STDOUT_FILENO, F_SETPIPE_SZ, pipe_size);
#endif
}

int report_failure(const char* what, const char* why) {
  std::cerr << "valdren: " << what << ": " << why << std::endl;
  return EXIT_FAILURE;
}

void run_command_loop() {
  std::cout << "Welcome to Valdren." << std::endl
            << "Due to voice recognition reasons, this product cannot use Chinese." << std::endl
            << "So, may I ask if you need to encrypt or decrypt?" << std::endl;
  std::string command;
  // Output that can't be written is lost, so the dialogue ends there too.
  while (std::cout && command != "exit") {
    command = short_input_string_word();
    if (command.empty()) {
      break;  // input has ended or failed: no more words will come
    }
    if (command == "encrypt") {
      encryption_word_of_ASCII();
    } else if (command == "decrypt") {
      decrypt_word_of_ASCII();
    }
    std::cout << "You can type 'encrypt' or 'decrypt' or 'exit'" << std::endl;
  }
}

}  // namespace

// The whole dialogue over input, which std::cin must read from, and its exit
// status. Input that ends is a normal end; input that fails is not, and
// neither is a key amount that couldn't be read, since the commands after it
// were skipped.
int run_dialogue(const console_buffer& input) {
  run_command_loop();
  if (!std::cout) {
    return report_failure("write error", std::strerror(errno));
  }
  if (input.read_error() != 0) {
    return report_failure("read error", std::strerror(input.read_error()));
  }
  std::cout << "Bye~" << std::endl;
  if (!std::cout) {
    return report_failure("write error", std::strerror(errno));
  }
  if (input.number_fault() != nullptr) {
    return report_failure("key amount", input.number_fault());
  }
  return EXIT_SUCCESS;
}

int main() {
  // std::cout stops paying a call into stdio per write.
  std::ios::sync_with_stdio(false);
  enlarge_pipes();
  try {
    console_buffer input(standard_input());
    std::cin.rdbuf(&input);
    return run_dialogue(input);
  } catch (const std::bad_alloc&) {
    std::cerr << "valdren: out of memory" << std::endl;
    return EXIT_FAILURE;
  }
}
