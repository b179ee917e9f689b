// What the arguments the program was started with ask it to do: hold the
// dialogue, show its usage or version, or run a filter over files; or why
// they can't be understood. Only reads the arguments, so that every form is
// tested without running the program.
#ifndef VALDREN_COMMAND_LINE_H_
#define VALDREN_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

enum class filter_command { encrypt, decrypt };

// A filter and what it reads: `files` name its sources in order, "-" for
// standard input, which stands alone where no file was named.
struct filter_request {
  filter_command command = filter_command::encrypt;
  char sign = '+';  // '+' or '-'
  int amount = 0;
  std::vector<std::string> files;
};

enum class usage_fault {
  none,
  unknown_option,       // `word` is the first argument
  unknown_command,      // `word` is the first argument
  missing_key,          // `word` is the command
  bad_key,              // `word` is the key, two arguments joined by a space
  amount_out_of_range,  // `word` is the key, as for bad_key
};

enum class program_action { dialogue, help, version, filter, usage_error };

struct command_line {
  program_action action = program_action::dialogue;
  filter_request filter;                  // for program_action::filter
  usage_fault fault = usage_fault::none;  // for program_action::usage_error
  std::string word;                       // what the fault is about
};

// What `arguments`, those after the program's name, ask for.
command_line parse_command_line(const std::vector<std::string>& arguments);

// The lines of the usage that --help shows, without their line ends.
const std::vector<std::string_view>& usage_lines();

// The line that --version shows, without its line end.
std::string_view version_line();

#endif  // VALDREN_COMMAND_LINE_H_
