// The vector units that the numeral kernels run on, which of them this CPU
// has, and each unit's kernels for both commands, in one table per unit.
// The CPU doesn't change while the program runs, so the table it runs is
// chosen once, the first time it is asked for; the tests take each unit's
// table in turn, to hold its kernels against the portable ones.
#ifndef VALDREN_VECTOR_UNITS_H_
#define VALDREN_VECTOR_UNITS_H_

#include <cstddef>
#include <string_view>
#include <vector>

// Whether the build has the AVX-512 kernels: every x86-64 build whose
// compiler takes target attributes. numerals_avx512.cpp, which can't be
// compiled elsewhere, tests the macro; everything else the constant.
#if (defined(__x86_64__) || defined(_M_X64)) && defined(__GNUC__)
#define VALDREN_AVX512_KERNELS 1
#else
#define VALDREN_AVX512_KERNELS 0
#endif
inline constexpr bool avx512_kernels_built = VALDREN_AVX512_KERNELS != 0;

enum class vector_unit {
  portable,  // a byte at a time, on any CPU
  sse2,      // sixteen bytes at once, on every x86-64 CPU
  neon,      // sixteen bytes at once, on every arm64 CPU
  avx512,    // sixty-four bytes at once, with the extensions numerals_avx512.h names
};

struct numeral_scan;

// What each command runs on one unit.
struct numeral_kernels {
  vector_unit unit;
  // Decryption's scan of numerals one space apart, a block at a time, as
  // numeral_scan.h describes it.
  numeral_scan (*scan_blocks)(const numeral_scan& at, const char* end, const char* out_end);
  // Encryption's numerals of `blocks` blocks of sixteen bytes of text, as
  // numerals_avx512.h describes them, or nullptr on a unit that works them
  // out no faster than they are copied from a table.
  char* (*numerals_of_sixteen_bytes)(const char* text, std::size_t blocks, int shift, char* out);
  // The room that each of those blocks may write, its stores included.
  std::size_t room_per_sixteen_bytes;
};

// Every unit this CPU has and the build can use, the portable one first and
// the widest last.
std::vector<vector_unit> vector_units_here();

// The kernels of `unit`, one of vector_units_here().
const numeral_kernels& numeral_kernels_on(vector_unit unit);

// The kernels of the widest unit this CPU has, chosen the first time.
const numeral_kernels& chosen_numeral_kernels();

// The unit's name, as the tests report it: "portable", "sse2", "neon" or
// "avx512".
std::string_view vector_unit_name(vector_unit unit);

#endif  // VALDREN_VECTOR_UNITS_H_
