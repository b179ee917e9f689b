// The numerals that encryption writes: each byte's numeral under one key,
// copied from a table of 256 or worked out by the vector unit's kernel,
// into chunks that leave for standard output as they fill, and the count of
// bytes whose numeral won't decrypt back.
#ifndef VALDREN_NUMERAL_WRITER_H_
#define VALDREN_NUMERAL_WRITER_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "vector_units.h"

// A text's numerals on their way out. What it holds is numeral_writer.cpp's
// own; the functions below are all that reach it.
struct numeral_writer;

struct numeral_writer_release {
  void operator()(numeral_writer* writer) const;
};
using numeral_writer_handle = std::unique_ptr<numeral_writer, numeral_writer_release>;

// The numerals of every byte under the key `sign`, '+' or '-', and
// `amount`: each byte's code, the byte read as a signed 8-bit number,
// shifted by the key, and written as 0 where that is 0 or less. They are
// written with `kernels`, a unit's that this CPU has.
numeral_writer_handle numeral_writer_for_key(
    char sign, int amount, const numeral_kernels& kernels = chosen_numeral_kernels());

// Writes the numeral of each byte of `text`, each followed by a space,
// after those of the texts before it; a chunk at a time, so that a text of
// any length needs no more memory than a chunk. Once standard output has
// failed it writes no more.
void write_numerals(numeral_writer& writer, std::string_view text);

// Writes out the numerals held so far, so that what goes to standard
// output or standard error next comes after them.
void write_held_numerals(numeral_writer& writer);

// Writes what is left and returns how many of the bytes written won't
// decrypt back.
std::uint64_t finish_numerals(numeral_writer& writer);

#endif  // VALDREN_NUMERAL_WRITER_H_
