// Numerals sixty-four bytes at a time, with AVX-512: decryption's scan of a
// block of numerals one space apart, and encryption's numerals of sixteen
// bytes of text. Built into every x86-64 build whose compiler takes target
// attributes, and called only where the CPU has the unit
// (vector_unit::avx512).
#ifndef VALDREN_NUMERALS_AVX512_H_
#define VALDREN_NUMERALS_AVX512_H_

#include <cstddef>

#if (defined(__x86_64__) || defined(_M_X64)) && defined(__GNUC__)
inline constexpr bool avx512_kernels_built = true;
#else
inline constexpr bool avx512_kernels_built = false;
#endif

// What the scan of one block of sixty-four bytes did.
struct clean_block_scan {
  bool taken;      // false where the block isn't clean, and nothing was done
  int numerals;    // how many numerals ended in the block
  int last_space;  // the offset of the block's last space, or the space before
};

// Where the sixty-four bytes at `block` are all spaces and binary digits,
// and each numeral that ends in them has 1 to 15 digits, writes the low
// eight bits of each one's value at `out`, which has room for sixty-four
// bytes, and returns how many. `previous_space` is the offset from `block`
// of the space before the block's first numeral, -1 down to -64 (or less,
// for a numeral that can't have 15 digits); the eight bytes before `block`
// must be readable.
clean_block_scan avx512_low_bytes_of_clean_block(const char* block, int previous_space, char* out);

// The largest number of bytes that one block of sixteen bytes of text
// writes, and how far past them a block's stores may reach.
inline constexpr std::size_t avx512_numerals_per_sixteen_bytes = 16 * 16;
inline constexpr std::size_t avx512_store_overhang = 64;

// Writes the numerals of the `blocks` blocks of sixteen bytes at `text` at
// `out`, each followed by a space, and returns their end: each byte's code,
// as a signed 8-bit number, plus `shift`, or 0 where that is 0 or less.
// `shift` is -256 to 32640, so that every numeral has 15 digits at most;
// `out` has room for avx512_numerals_per_sixteen_bytes bytes a block, and
// avx512_store_overhang more.
char* avx512_numerals_of_text(const char* text, std::size_t blocks, int shift, char* out);

#endif  // VALDREN_NUMERALS_AVX512_H_
