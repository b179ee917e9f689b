// The program as a filter: the numerals of every byte of a list of sources,
// or the bytes of the numerals in them, the sources read in turn as one
// stream, each through an input_buffer of its own.
#ifndef VALDREN_FILTERS_H_
#define VALDREN_FILTERS_H_

#include <functional>
#include <string>
#include <string_view>

#include "command_line.h"
#include "output_buffer.h"
#include "platform.h"

// Where a filter's sources come from.
struct filter_sources {
  // Opens the file called `name`, which is never "-".
  std::function<platform::opened_file(const std::string& name)> open_file;
  // Standard input, once for each "-" among the sources.
  std::function<platform::opened_file()> open_standard_input;
  // What standard input's line end is, which reads as a line feed; the
  // files' is a line feed.
  std::string_view standard_input_line_end;
};

// The program's own: the files of the system and its standard input.
filter_sources system_sources();

// Runs the filter that `request` asks for, whose sign is '+' or '-' and
// which names a source at least, with std::cout writing through `output`, gives the stream back the
// buffer it had, and returns the exit status: 1 where a source couldn't be read, the output
// couldn't be written, memory ran out or anything else was thrown, each told on standard
// error, and otherwise 0.
int run_filter(const filter_request& request, const filter_sources& sources, output_buffer& output);

#endif  // VALDREN_FILTERS_H_
