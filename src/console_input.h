// The reads through which every piece of user input enters the program.
//
// They take from std::cin, through the input_buffer installed behind it (the
// word and line reads fail on a stream without one), and share its read
// position and its sticky failed state: once a read has failed, or has run
// into the end of input, every later read fails at once, and words and lines
// come back empty. Standard output is flushed before a read waits
// for input, so a prompt is on the screen first.
#ifndef VALDREN_CONSOLE_INPUT_H_
#define VALDREN_CONSOLE_INPUT_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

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

// Takes the next word as short_input_string_word does, but gives back only
// its first `kept_size` bytes, at least one, however long the word: memory
// for the rest is never needed. Empty only when the input has ended or
// failed.
std::string short_input_word_start(std::size_t kept_size);

// Takes the next word as short_input_string_word does, but hands it to
// `take_piece` a piece at a time, as it arrives, rather than holding it:
// each piece is what the input buffer holds of the word, never empty, and
// valid only during the call. Tells whether a word came: none does only
// when the input has ended or failed.
bool read_word_in_pieces(const std::function<void(std::string_view piece)>& take_piece);

// What the commands read besides.

// Tells whether a word follows on the current line. It may skip white space
// up to the line feed, which it leaves unread.
bool line_has_another_word();

// Takes the rest of the current line as short_input_string_line does, but
// hands it to `take_piece` a piece at a time, as it arrives, rather than
// holding it: each piece is what the input buffer holds of the line, never
// empty, and valid only during the call. A line of any length then needs no
// more memory than the buffer.
void read_line_in_pieces(const std::function<void(std::string_view piece)>& take_piece);

// The start of what was thrown away, to tell the user of it.
struct dropped_text {
  static constexpr std::size_t kept_size = 20;
  // Its first bytes from the first that is not white space, at most
  // kept_size of them, with no white space at their end.
  std::string kept;
  // Whether more than white space followed them.
  bool cut_short = false;
};

// Drops the rest of the current line, through its line feed, however long,
// and returns the start of what it held.
dropped_text discard_rest_of_line();

class input_buffer;

// The buffer that the reads take from, installed behind std::cin, for a
// command that takes words where they lie whole in it, each with the byte
// that ends it after it in the buffer, as the word read would take them:
// those reads neither meet the end of input nor take nothing, so they leave
// the stream's state as it is. Where a read would fail at once, because
// std::cin has ended or failed or reads through another buffer, nullptr, so
// that nothing is taken.
input_buffer* program_input();

#endif  // VALDREN_CONSOLE_INPUT_H_
