// Decryption's scan of numerals where they lie: the low eight bits of each
// numeral one space apart, as encryption writes them, taken a block at a
// time on the vector unit's kernels, before the word reads take the rest.
#ifndef VALDREN_NUMERAL_SCAN_H_
#define VALDREN_NUMERAL_SCAN_H_

#include "scannable_bytes.h"
#include "vector_units.h"

// Where a scan stands: the block it takes next, the space after the last
// numeral it took, and the end of its output.
struct numeral_scan {
  const char* block;
  const char* stop;
  char* out;
};

// Converts numerals that lie in `scanned` as encryption writes them, each
// after a single space: from its first byte, a space, writes the low eight
// bits of each one's value at `out`, up to `out_end`, and stops at the
// space before the first it leaves. It takes the numerals of 1 to 15 binary
// digits whose ending space lies in a block of sixteen bytes, counted from
// the byte after that first space, that has thirty-two bytes from its start
// to the end and sixteen bytes of room for its output, up to the first byte
// that is neither a space nor a binary digit. The caller takes what it
// leaves as words. The bytes from the returned `out` to `out_end` may have
// changed.
numeral_scan low_bytes_of_spaced_numerals(
    const scannable_bytes& scanned, char* out, const char* out_end,
    const numeral_kernels& kernels = chosen_numeral_kernels());

// The block scans that the table of each unit holds: from `at.block`, in
// blocks of sixteen bytes, classed a byte at a time or with the lanes the
// build chose, and with AVX-512 first over the blocks of sixty-four bytes
// that hold nothing but such numerals.
numeral_scan scan_blocks_a_byte_at_a_time(const numeral_scan& at, const char* end,
                                          const char* out_end);
numeral_scan scan_blocks_in_lanes(const numeral_scan& at, const char* end, const char* out_end);
numeral_scan scan_blocks_with_avx512(const numeral_scan& at, const char* end, const char* out_end);

#endif  // VALDREN_NUMERAL_SCAN_H_
