// Valdren: encrypts a line of text as binary numerals of shifted byte codes,
// and decrypts them back, in a dialogue on standard input and output.
//
// The tests and fuzz targets build this file with main renamed to
// valdren_main, and call run_dialogue over input of their own.

#include "main.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "cipher_commands.h"
#include "console_input.h"
#include "diagnostics.h"
#include "line_ends.h"
#include "platform.h"
#include "shift_key.h"

namespace {

// Returns why a key amount couldn't be read, if one couldn't. Such an amount
// fails the input, so the command that read it is the last to run.
amount_fault run_command_loop() {
  std::cout << "Welcome to Valdren." << end_line
            << "Due to voice recognition reasons, this product cannot use Chinese." << end_line
            << "So, may I ask if you need to encrypt or decrypt?" << end_line;
  amount_fault fault = amount_fault::none;
  std::string command;
  // Output that can't be written is lost, so the dialogue ends there too.
  while (std::cout && command != "exit") {
    command = short_input_string_word();
    if (command.empty()) {
      break;  // input has ended or failed: no more words will come
    }
    if (command == "encrypt") {
      fault = encryption_word_of_ASCII();
    } else if (command == "decrypt") {
      fault = decrypt_word_of_ASCII();
    }
    std::cout << "You can type 'encrypt' or 'decrypt' or 'exit'" << end_line;
  }
  return fault;
}

// Input that ends is a normal end; input that fails is not, and neither is a
// key amount that couldn't be read, since the commands after it were skipped.
int dialogue_status(const input_buffer& input, const output_buffer& output) {
  const amount_fault fault = run_command_loop();
  if (!std::cout) {
    return report_error("write error", std::strerror(output.write_error()));
  }
  if (input.read_error() != 0) {
    return report_error("read error", std::strerror(input.read_error()));
  }
  std::cout << "Bye~" << end_line;
  if (!std::cout) {
    return report_error("write error", std::strerror(output.write_error()));
  }
  // The command that read it has said why.
  return fault == amount_fault::none ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

// The streams get their buffers back before these go, so that nothing
// writes through a buffer that is gone.
int run_dialogue(input_buffer& input, output_buffer& output) {
  std::streambuf* const saved_input = install_input_buffer(std::cin, input);
  std::streambuf* const saved_output = std::cout.rdbuf(&output);
  int status = EXIT_FAILURE;
  try {
    status = dialogue_status(input, output);
  } catch (const std::bad_alloc&) {
    status = report_out_of_memory();
  }
  uninstall_input_buffer(std::cin, saved_input);
  std::cout.rdbuf(saved_output);
  return status;
}

int main() {
  platform::prepare_standard_streams();
  try {
    input_buffer input({platform::read_standard_input});
    output_buffer output(platform::standard_output_writer());
    return run_dialogue(input, output);
  } catch (const std::bad_alloc&) {  // no memory for the buffers themselves
    return report_out_of_memory();
  }
}
