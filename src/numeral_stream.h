// Decryption of numerals that arrive in pieces, once the key is known:
// each numeral's byte is written as soon as the numeral has ended, in
// constant memory however long the input or any numeral in it.
#ifndef VALDREN_NUMERAL_STREAM_H_
#define VALDREN_NUMERAL_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "scannable_bytes.h"
#include "vector_units.h"

// What one piece hands the next: the numeral that reached its end, the words
// so far that were no numerals, and the bytes not yet written.
struct numeral_stream {
  // The bytes are shifted and written in runs of this many, the output
  // buffer's size, which it hands on whole.
  static constexpr std::size_t run_size = std::size_t{64} * 1024;

  unsigned char undoing_shift = 0;
  // Numerals one space apart are converted with these kernels, of a unit
  // this CPU has.
  const numeral_kernels* kernels = nullptr;

  // The numeral that reached the end of the piece before: the low eight bits
  // of its value so far, whether it held a byte other than 0 and 1, and its
  // start, as much of it as first_not_numeral keeps.
  bool in_word = false;
  unsigned char word_value = 0;
  bool word_has_other_bytes = false;
  std::string word_start;

  std::uint64_t not_numerals = 0;  // words with a byte other than 0 and 1
  std::string first_not_numeral;   // the start of the first of them

  // The bytes of the numerals taken, unshifted, run_size of room.
  std::unique_ptr<char[]> run;
  std::size_t run_held = 0;
  bool finished = false;
};

// A stream that undoes the key with `undoing_shift`, converting numerals
// one space apart with `kernels`, a unit's that this CPU has.
numeral_stream numeral_stream_for_shift(unsigned char undoing_shift,
                                        const numeral_kernels& kernels = chosen_numeral_kernels());

// Decrypts every numeral that ends in `piece`, the bytes after those of the
// pieces before it, and writes their bytes to std::cout; a numeral that
// reaches the piece's end is carried into the next piece.
void decrypt_numerals(numeral_stream& stream, const scannable_bytes& piece);

// Writes the bytes of the numerals taken so far, so that what is told on
// standard error next comes after them.
void write_decrypted(numeral_stream& stream);

struct numeral_stream_end {
  std::uint64_t not_numerals;
  // At most 21 bytes, one more than a warning shows, so that the warning can
  // tell whether the word went on.
  std::string first_not_numeral;
};

// Ends the numeral the input ended in, if any, writes what is left and says
// what was no numeral. The stream takes no more pieces after it.
numeral_stream_end finish_decrypting(numeral_stream& stream);

#endif  // VALDREN_NUMERAL_STREAM_H_
