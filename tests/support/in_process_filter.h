// The program run inside a test or fuzz process with arguments of its
// own, its files in memory and its standard input handed out in chunks;
// and a plain second telling of what it must write, to hold it against.
#ifndef VALDREN_TESTS_SUPPORT_IN_PROCESS_FILTER_H_
#define VALDREN_TESTS_SUPPORT_IN_PROCESS_FILTER_H_

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "in_process_dialogue.h"
#include "output_buffer.h"

// Files by name; a name that isn't there can't be opened, as a file that
// doesn't exist.
using memory_files = std::map<std::string, std::string>;

// A source whose read fails: the one named `name` ("-" for standard input)
// hands over its first `count` bytes, and its next read fails with `error`.
struct failing_source {
  std::string name;
  std::size_t count = 0;
  int error = 0;
};

// Runs the program as `arguments` ask, with every file and standard input
// read `chunk` bytes at a time, standard input's line end a line feed, and
// output gathered in a buffer of `output_size`; the source that `failing`
// names, where it is given, fails as it says.
in_process_run run_command_line_in_process(
    const std::vector<std::string>& arguments, const memory_files& files,
    const std::string& standard_input, std::size_t chunk,
    std::size_t output_size = output_buffer::default_buffer_size,
    const failing_source* failing = nullptr);

// What the program must write for the same, and its exit status, worked out
// plainly from the arguments and the joined bytes of the sources.
in_process_run reference_command_line(const std::vector<std::string>& arguments,
                                      const memory_files& files, const std::string& standard_input,
                                      const failing_source* failing = nullptr);

#endif  // VALDREN_TESTS_SUPPORT_IN_PROCESS_FILTER_H_
