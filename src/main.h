// The dialogue that the program holds, for the tests and fuzz targets that
// build src/main.cpp with main renamed and hold it over input of their own.
#ifndef VALDREN_MAIN_H_
#define VALDREN_MAIN_H_

#include "console_buffer.h"
#include "console_output.h"

// Holds the whole dialogue over input and output, which std::cin reads from
// and std::cout writes to, and returns its exit status.
int run_dialogue(const console_buffer& input, const console_output& output);

#endif  // VALDREN_MAIN_H_
