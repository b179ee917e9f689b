// Sixteen bytes of numerals classed at once, the CPU-specific room: which of
// them are spaces, and which are neither a space nor a binary digit. The
// compiler's target chooses the implementation, as `chosen_lanes`: SSE2
// where it generates SSE2, as on every x86-64 CPU, and NEON where it
// generates NEON, as on every arm64 CPU, whatever machine the build runs
// on. Every other CPU gets the portable one, a byte at a time, which is
// right but gains nothing: there `chosen_lanes::at_once` is false, for a
// caller that would rather take bytes one by one.
#ifndef VALDREN_SIXTEEN_BYTES_H_
#define VALDREN_SIXTEEN_BYTES_H_

#include <cstdint>

#include "vector_units.h"

// Bit i stands for byte i of the sixteen.
struct sixteen_byte_classes {
  std::uint32_t spaces;  // ' '
  std::uint32_t others;  // neither ' ', '0' nor '1'
};

namespace portable_lanes {

inline constexpr bool at_once = false;
inline constexpr vector_unit unit = vector_unit::portable;

// The classes of the sixteen bytes at `bytes`, a byte at a time.
inline sixteen_byte_classes classes_of_sixteen_bytes(const char* bytes) {
  sixteen_byte_classes classes{0, 0};
  for (unsigned i = 0; i < 16; ++i) {
    const char byte = bytes[i];
    classes.spaces |= static_cast<std::uint32_t>(byte == ' ') << i;
    classes.others |= static_cast<std::uint32_t>(byte != ' ' && byte != '0' && byte != '1') << i;
  }
  return classes;
}

}  // namespace portable_lanes

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include "sixteen_bytes_sse2.h"
namespace chosen_lanes = sse2_lanes;
#elif defined(__aarch64__) || defined(_M_ARM64)
#include "sixteen_bytes_neon.h"
namespace chosen_lanes = neon_lanes;
#else
namespace chosen_lanes = portable_lanes;
#endif

// Every x86-64 and arm64 target has its unit's lanes, so a compiler that
// named neither would lose them without a word.
#if defined(__x86_64__) || defined(_M_X64) || defined(_M_AMD64)
static_assert(chosen_lanes::unit == vector_unit::sse2, "an x86-64 target without SSE2 lanes");
#elif defined(__aarch64__) || defined(_M_ARM64)
static_assert(chosen_lanes::unit == vector_unit::neon, "an arm64 target without NEON lanes");
#endif

#endif  // VALDREN_SIXTEEN_BYTES_H_
