// Sixteen bytes classed with NEON, which every arm64 CPU has. Included by
// sixteen_bytes.h alone, where the compiler's target has it.
#ifndef VALDREN_SIXTEEN_BYTES_NEON_H_
#define VALDREN_SIXTEEN_BYTES_NEON_H_

#include <arm_neon.h>

#include <cstdint>

namespace neon_lanes {

inline constexpr bool at_once = true;
inline constexpr vector_unit unit = vector_unit::neon;

// NEON has no instruction that gathers a bit from each lane, so each lane
// keeps its own bit of a byte, and each half adds up into eight bits.
inline std::uint32_t bits_of_lanes(uint8x16_t lanes) {
  static constexpr std::uint8_t weights[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                               1, 2, 4, 8, 16, 32, 64, 128};
  const uint8x16_t bits = vandq_u8(lanes, vld1q_u8(weights));
  return static_cast<std::uint32_t>(vaddv_u8(vget_low_u8(bits))) |
         static_cast<std::uint32_t>(vaddv_u8(vget_high_u8(bits))) << 8;
}

inline sixteen_byte_classes classes_of_sixteen_bytes(const char* bytes) {
  const uint8x16_t loaded = vld1q_u8(reinterpret_cast<const std::uint8_t*>(bytes));
  const uint8x16_t spaces = vceqq_u8(loaded, vdupq_n_u8(' '));
  // '0' and '1' are the two bytes that '1' is with its low bit set.
  const uint8x16_t digits = vceqq_u8(vorrq_u8(loaded, vdupq_n_u8(1)), vdupq_n_u8('1'));
  return {bits_of_lanes(spaces), bits_of_lanes(vmvnq_u8(vorrq_u8(spaces, digits)))};
}

}  // namespace neon_lanes

#endif  // VALDREN_SIXTEEN_BYTES_NEON_H_
