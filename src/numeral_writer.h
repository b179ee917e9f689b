// The numerals that encryption writes: each byte's numeral under one key,
// copied from a table of 256 into chunks that leave for standard output as
// they fill, and the count of bytes whose numeral won't decrypt back.
#ifndef VALDREN_NUMERAL_WRITER_H_
#define VALDREN_NUMERAL_WRITER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "lost_bytes.h"
#include "vector_units.h"

// The longest entry: 32 binary digits, since a code shifted by any int
// amount stays below 2^32, and the space after them.
inline constexpr std::size_t numeral_capacity = 40;

struct numeral_entry {
  std::array<char, numeral_capacity> bytes;
  std::size_t size;  // of the numeral and its space
};

// A text's numerals on their way out.
struct numeral_writer {
  std::array<numeral_entry, 256> entries;
  // How many bytes of an entry are copied for each byte of text: at least
  // the longest numeral and its space.
  std::size_t copied_width;
  vector_unit unit;
  // What the key adds to a code, within -256 and 32640, where no numeral
  // has more than fifteen digits, for the vector unit to work them out.
  int narrow_shift;
  lost_codes lost;
  // The numerals not yet written.
  std::unique_ptr<char[]> chunk;
  std::size_t used = 0;
  std::uint64_t lost_count = 0;  // in the texts written
  bool writing = true;           // until standard output fails
};

// The numerals of every byte under the key `sign`, '+' or '-', and
// `amount`: each byte's code, the byte read as a signed 8-bit number,
// shifted by the key, and written as 0 where that is 0 or less. They are
// written on the vector unit `unit`, which this CPU has.
numeral_writer numeral_writer_for_key(char sign, int amount, vector_unit unit);

// Writes the numeral of each byte of `text`, each followed by a space,
// after those of the texts before it; a chunk at a time, so that a text of
// any length needs no more memory than a chunk. Once standard output has
// failed it writes no more.
void write_numerals(numeral_writer& writer, std::string_view text);

// Writes what is left and returns how many of the bytes written won't
// decrypt back.
std::uint64_t finish_numerals(numeral_writer& writer);

#endif  // VALDREN_NUMERAL_WRITER_H_
