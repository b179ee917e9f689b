// Valdren: encrypts a line of text as binary numerals of shifted byte codes,
// and decrypts them back, in a dialogue on standard input and output.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "cipher_commands.h"
#include "console_input.h"

namespace {

int report_system_error(const char* what) {
  std::cerr << "valdren: " << what << ": " << std::strerror(errno) << std::endl;
  return EXIT_FAILURE;
}

int run_command_loop() {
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
  if (!std::cout) {
    return report_system_error("write error");
  }
  if (std::cin.bad()) {
    return report_system_error("read error");
  }
  std::cout << "Bye~" << std::endl;
  return std::cout ? EXIT_SUCCESS : report_system_error("write error");
}

}  // namespace

int main() {
  // Without stdio sync, std::cin gets a buffer of its own, which the reads
  // scan in place, and std::cout stops paying a call per write.
  std::ios::sync_with_stdio(false);
  try {
    return run_command_loop();
  } catch (const std::bad_alloc&) {
    std::cerr << "valdren: out of memory" << std::endl;
    return EXIT_FAILURE;
  }
}
