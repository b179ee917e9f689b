// Valdren: encrypts a line of text as binary numerals of shifted byte codes,
// and decrypts them back, in a dialogue on standard input and output, or as
// a filter over files that its arguments name.
//
// The tests and fuzz targets build this file with main renamed to
// valdren_main, and call run_dialogue or run_command_line over input of
// their own.

#include "main.h"

#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cipher_commands.h"
#include "command_line.h"
#include "console_input.h"
#include "diagnostics.h"
#include "filters.h"
#include "line_ends.h"
#include "platform.h"
#include "shift_key.h"

namespace {

// No command is longer than seven bytes, so a word's first eight tell which
// it is, if any, however long the word.
constexpr std::size_t command_start_size = 8;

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
    command = short_input_word_start(command_start_size);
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
    return report_write_error(output.write_error());
  }
  if (input.read_error() != 0) {
    return report_error("read error", platform::error_text(input.read_error()));
  }
  std::cout << "Bye~" << end_line;
  if (!std::cout) {
    return report_write_error(output.write_error());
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
  } catch (...) {
    status = report_exception(std::current_exception());
  }
  uninstall_input_buffer(std::cin, saved_input);
  std::cout.rdbuf(saved_output);
  return status;
}

namespace {

// Writes `lines` to standard output, for --help and --version.
int show_lines(const std::vector<std::string_view>& lines, output_buffer& output) {
  std::streambuf* const saved_output = std::cout.rdbuf(&output);
  for (const std::string_view line : lines) {
    std::cout << line << end_line;
  }
  const bool written = static_cast<bool>(std::cout);
  std::cout.rdbuf(saved_output);
  if (!written) {
    return report_write_error(output.write_error());
  }
  return EXIT_SUCCESS;
}

// Only arguments that were refused have a fault to tell.
int report_usage_fault(const command_line& line) {
  assert(line.action == program_action::usage_error && line.fault != usage_fault::none);
  switch (line.fault) {
    case usage_fault::unknown_option:
      return report_unknown_option(line.word);
    case usage_fault::unknown_command:
      return report_unknown_command(line.word);
    case usage_fault::missing_key:
      return report_missing_key(line.word);
    case usage_fault::bad_key:
      return report_bad_key(line.word);
    case usage_fault::amount_out_of_range:
      return report_key_amount_out_of_range(line.word);
    case usage_fault::none:
      break;
  }
  return usage_error_status;
}

}  // namespace

int run_command_line(const std::vector<std::string>& arguments, const filter_sources& sources,
                     output_buffer& output) {
  const command_line line = parse_command_line(arguments);
  switch (line.action) {
    case program_action::dialogue: {
      input_buffer input({sources.open_standard_input().read});
      return run_dialogue(input, output);
    }
    case program_action::help:
      return show_lines(usage_lines(), output);
    case program_action::version:
      return show_lines({version_line()}, output);
    case program_action::filter:
      return run_filter(line.filter, sources, output);
    case program_action::usage_error:
      break;
  }
  return report_usage_fault(line);
}

namespace {

// Standard error writes through a buffer of the program's own, which each
// line flushes, so that a Windows console shows its UTF-8 as such.
int run_on_standard_streams(int argc, char** argv) {
  output_buffer errors(platform::standard_error_writer());
  std::streambuf* const saved_errors = std::cerr.rdbuf(&errors);
  int status = EXIT_FAILURE;
  try {
    output_buffer output(platform::standard_output_writer(), standard_output_buffer_size());
    status = run_command_line(platform::program_arguments(argc, argv), system_sources(), output);
  } catch (...) {  // such as no memory for the buffers themselves
    status = report_exception(std::current_exception());
  }
  std::cerr.rdbuf(saved_errors);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  platform::prepare_standard_streams();
  try {
    return run_on_standard_streams(argc, argv);
  } catch (...) {  // such as no memory for standard error's buffer
    return report_exception(std::current_exception());
  }
}
