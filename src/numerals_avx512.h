// Numerals sixty-four bytes at a time, with AVX-512: decryption's scan of a
// block of numerals one space apart, and encryption's numerals of sixteen
// bytes of text. Built where vector_units.h says, and called only where the
// CPU has every extension they are compiled for (vector_unit::avx512).
#ifndef VALDREN_NUMERALS_AVX512_H_
#define VALDREN_NUMERALS_AVX512_H_

#include <cstddef>

#include "numeral_scan.h"

// The extensions that the kernels are compiled for, and that the CPU must
// have for them to run, in one list: the first as first(name), each of the
// others as next(name), so that the list can be spelt as the compiler's
// target string and as the CPU check alike.
#define VALDREN_AVX512_EXTENSIONS(first, next)                                                 \
  first(avx512f) next(avx512bw) next(avx512cd) next(avx512vbmi) next(avx512vbmi2) next(popcnt) \
      next(bmi) next(bmi2)

// Converts the numerals that end in the blocks of sixty-four bytes from
// `at.block` on while each holds nothing but spaces and binary digits and
// each numeral ending in it has 1 to 15 digits, writing the low eight bits
// of each one's value, and returns where it stopped. A block is taken while
// eighty bytes are left from its start to `end` and sixty-four of room for
// its output to `out_end`, which it may write past the numerals it ends.
// It reads the eight bytes before `at.block`, which scannable_bytes keeps
// readable.
numeral_scan avx512_low_bytes_of_clean_blocks(numeral_scan at, const char* end,
                                              const char* out_end);

// The room one block of sixteen bytes of text needs: sixteen numerals of
// sixteen bytes at most. Each block stores four times sixty-four bytes,
// each store starting where the numerals so far end, so its stores stay
// within that room too.
inline constexpr std::size_t avx512_numerals_per_sixteen_bytes = std::size_t{16} * 16;

// Writes the numerals of the `blocks` blocks of sixteen bytes at `text` at
// `out`, each followed by a space, and returns their end: each byte's code,
// as a signed 8-bit number, plus `shift`, or 0 where that is 0 or less.
// `shift` is -256 to 32640, so that every numeral has 15 digits at most;
// `out` has room for avx512_numerals_per_sixteen_bytes bytes a block.
char* avx512_numerals_of_text(const char* text, std::size_t blocks, int shift, char* out);

#endif  // VALDREN_NUMERALS_AVX512_H_
