// The reads through which every piece of user input enters the program.
//
// They take from std::cin, whose buffer must be a console_buffer, and share
// its read position and its sticky failed state: once a read has failed, or
// has run into the end of input, every later read fails at once, and words
// and lines come back empty. Standard output is flushed before a read waits
// for input, so a prompt is on the screen first.
#ifndef VALDREN_CONSOLE_INPUT_H_
#define VALDREN_CONSOLE_INPUT_H_

#include <string>

// Skips white space, line ends included, then reads an optionally signed
// decimal number and leaves the byte after it unread. If what follows is not
// a number it gives 0, and if the number is out of range it gives the nearest
// int limit; either way the input fails.
int short_input_int();

// Skips white space, line ends included, and takes the next byte; '\0' when
// the input has ended or failed.
char short_input_char();

// Takes the rest of the current line. Its line feed is consumed but not
// returned.
std::string short_input_string_line();

// Skips white space, line ends included, then takes the longest run of
// bytes that are not white space and leaves the one after it unread. It is
// empty only when the input has ended or failed.
std::string short_input_string_word();

// What the commands read besides.

// Why a key amount couldn't be read. Such an amount fails the input, which
// ends the dialogue, and the program's exit status then says why.
enum class amount_fault { none, not_a_number, out_of_range };

struct key_amount {
  int value;
  amount_fault fault;
};

// Reads a key's amount with short_input_int. A number that runs into the end
// of input is just the end of input, unless its digits were too many, and a
// read that fails because input had already ended or failed is no fault of
// the amount.
key_amount read_key_amount();

// Tells whether a word follows on the current line. It may skip white space
// up to the line feed, which it leaves unread.
bool line_has_another_word();

// Drops the rest of the current line, through its line feed, however long.
void discard_rest_of_line();

class console_buffer;

// The buffer that the reads take from, for a command that takes words where
// they lie whole in it. Taking them there leaves the stream's state as the
// reads would.
console_buffer& program_input();

#endif  // VALDREN_CONSOLE_INPUT_H_
