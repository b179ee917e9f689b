// The two commands of the dialogue. Each asks for its own input through
// std::cin and writes its result line to std::cout.
#ifndef VALDREN_CIPHER_COMMANDS_H_
#define VALDREN_CIPHER_COMMANDS_H_

#include "shift_key.h"

// Each writes its warnings, and why its key amount couldn't be read if it
// couldn't, on standard error after its result line, and returns that
// fault: the input has failed then, and the dialogue ends.

// Asks for a key and a line of text, and writes each byte of the text as the
// binary numeral of its code shifted by the key, each numeral followed by a
// space. The code is the byte read as a signed 8-bit number; a shifted code
// of 0 or less is written as 0.
amount_fault encryption_word_of_ASCII();

// Reads binary numerals from one line, asks for the key, and writes each
// numeral's low eight bits shifted back by the key as one byte. "+" subtracts
// here where encryption added, and "-" adds.
amount_fault decrypt_word_of_ASCII();

#endif  // VALDREN_CIPHER_COMMANDS_H_
