// The dialogue that the program holds, for the tests and fuzz targets that
// build src/main.cpp with main renamed and hold it over input of their own.
#ifndef VALDREN_MAIN_H_
#define VALDREN_MAIN_H_

#include "console_buffer.h"

// Holds the whole dialogue over input, which std::cin must read from, and
// returns its exit status.
int run_dialogue(const console_buffer& input);

#endif  // VALDREN_MAIN_H_
