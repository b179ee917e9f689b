// The dialogue that the program holds, for the tests and fuzz targets that
// build src/main.cpp with main renamed and hold it over input of their own.
#ifndef VALDREN_MAIN_H_
#define VALDREN_MAIN_H_

#include "input_buffer.h"
#include "output_buffer.h"

// Holds the whole dialogue with std::cin reading through `input` and
// std::cout writing through `output`, gives the streams back the buffers
// they had, and returns the dialogue's exit status. Running out of memory
// ends the dialogue with a message.
int run_dialogue(input_buffer& input, output_buffer& output);

#endif  // VALDREN_MAIN_H_
