// The numerals that decryption reads from one line, kept as the one byte
// of each that reaches the output until the key has come, and the words
// among them that were no binary numerals.
#ifndef VALDREN_NUMERAL_LIST_H_
#define VALDREN_NUMERAL_LIST_H_

#include <cstdint>
#include <string>

#include "byte_blocks.h"

// Only a value's low eight bits reach the output, so they are all the list
// keeps: one byte per numeral.
struct numeral_list {
  byte_blocks low_bytes;
  std::uint64_t not_numerals = 0;  // words with a byte other than 0 and 1
  // The start of the first of them, one byte longer than a warning shows,
  // so that the warning can tell whether it went on; the word itself may be
  // as long as the input.
  std::string first_not_numeral;
};

// Reads the numerals of one line, the first of them past any line ends,
// as short_input_string_word would, each converted as Binary_to_Decimal
// would; or none, where the input has ended or failed. Numerals one space
// apart are converted where they lie, and no word is held whole. The line
// feed that ends the line stays unread.
numeral_list read_numerals_on_one_line();

// Writes each byte of `list`, `shift` added modulo 256, and gives back the
// memory that held it as it goes.
void write_shifted(numeral_list& list, unsigned char shift);

#endif  // VALDREN_NUMERAL_LIST_H_
