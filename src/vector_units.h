// The vector units that the numeral kernels can run on, and which of them
// this CPU has: asked of the CPU once, when the program starts, and handed
// to the commands from there, so that one binary serves every CPU of its
// kind and each kernel can be tested on any unit the machine has.
#ifndef VALDREN_VECTOR_UNITS_H_
#define VALDREN_VECTOR_UNITS_H_

#include <string_view>
#include <vector>

enum class vector_unit {
  portable,  // a byte at a time, on any CPU
  sse2,      // sixteen bytes at once, on every x86-64 CPU
  neon,      // sixteen bytes at once, on every arm64 CPU
  avx512,    // sixty-four bytes at once, with AVX-512 BW, CD, VBMI and VBMI2
};

// The widest unit this CPU has and the build can use.
vector_unit widest_vector_unit();

// Every unit this CPU has and the build can use, the portable one first.
std::vector<vector_unit> vector_units_here();

// The unit's name, as the tests report it: "portable", "sse2", "neon" or
// "avx512".
std::string_view vector_unit_name(vector_unit unit);

#endif  // VALDREN_VECTOR_UNITS_H_
