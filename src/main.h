// The dialogue that the program holds, and what its arguments ask for, for
// the tests and fuzz targets that build src/main.cpp with main renamed and
// run it over input of their own.
#ifndef VALDREN_MAIN_H_
#define VALDREN_MAIN_H_

#include <string>
#include <vector>

#include "filters.h"
#include "input_buffer.h"
#include "output_buffer.h"

// Holds the whole dialogue with std::cin reading through `input` and
// std::cout writing through `output`, gives the streams back the buffers
// they had, and returns the dialogue's exit status. Running out of memory,
// or any other exception, ends the dialogue with a message.
int run_dialogue(input_buffer& input, output_buffer& output);

// Does what `arguments`, those after the program's name, ask for, with
// standard input and the files from `sources` and std::cout writing
// through `output`, and returns the exit status: without arguments, holds
// the dialogue over standard input.
int run_command_line(const std::vector<std::string>& arguments, const filter_sources& sources,
                     output_buffer& output);

#endif  // VALDREN_MAIN_H_
