// Decryption of numerals that arrive in pieces, with the key known first:
// each numeral's byte is written as soon as the numeral ends, so that input
// of any length needs no more memory than its pieces.
#ifndef VALDREN_NUMERAL_STREAM_H_
#define VALDREN_NUMERAL_STREAM_H_

#include <cstdint>
#include <string>
#include <string_view>

// What one piece hands the next: the numeral that reached its end, so far.
struct numeral_stream {
  unsigned char undoing_shift = 0;
  bool in_word = false;
  unsigned char low_bits = 0;
  bool word_is_numeral = true;
  std::string word_start;  // of a word that is no numeral, as kept below
  std::uint64_t not_numerals = 0;
  std::string first_not_numeral;
};

// A stream whose bytes get `undoing_shift` added, modulo 256.
numeral_stream numeral_stream_for_shift(unsigned char undoing_shift);

// Decrypts every numeral that ends in `piece`, the bytes after those of the
// pieces before it, and writes their bytes to std::cout; a numeral that
// reaches the piece's end is carried into the next piece. `piece` lies in
// an input_buffer's block, so the bytes before it are readable
// (input_buffer::readable_before).
void decrypt_numerals(numeral_stream& stream, std::string_view piece);

struct numeral_stream_end {
  std::uint64_t not_numerals;
  // At most one byte more than a warning shows.
  std::string first_not_numeral;
};

// Ends the numeral the input ended in, if any, and says what was no numeral.
numeral_stream_end finish_decrypting(numeral_stream& stream);

#endif  // VALDREN_NUMERAL_STREAM_H_
