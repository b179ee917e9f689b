// Sixteen bytes of numerals classed at once, the CPU-specific room: which of
// them are spaces, and which are neither a space nor a binary digit. The
// build chooses the implementation that the CPU has (SSE2 on x86-64, NEON
// on arm64) by defining VALDREN_SIXTEEN_BYTES_SSE2 or
// VALDREN_SIXTEEN_BYTES_NEON, as `chosen_lanes`. Every other CPU gets the
// portable one, a byte at a time, which is right but gains nothing: there
// `chosen_lanes::at_once` is false, for a caller that would rather take
// bytes one by one.
#ifndef VALDREN_SIXTEEN_BYTES_H_
#define VALDREN_SIXTEEN_BYTES_H_

#include <cstdint>

// Bit i stands for byte i of the sixteen.
struct sixteen_byte_classes {
  std::uint32_t spaces;  // ' '
  std::uint32_t others;  // neither ' ', '0' nor '1'
};

namespace portable_lanes {

inline constexpr bool at_once = false;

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

#if defined(VALDREN_SIXTEEN_BYTES_SSE2)
#include "sixteen_bytes_sse2.h"
namespace chosen_lanes = sse2_lanes;
#elif defined(VALDREN_SIXTEEN_BYTES_NEON)
#include "sixteen_bytes_neon.h"
namespace chosen_lanes = neon_lanes;
#else
namespace chosen_lanes = portable_lanes;
#endif

#endif  // VALDREN_SIXTEEN_BYTES_H_
