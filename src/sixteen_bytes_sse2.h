// Sixteen bytes classed with SSE2, which every x86-64 CPU has. Included by
// sixteen_bytes.h alone, where the compiler's target has it. On an Intel
// Xeon @ 2.00GHz (Skylake-SP), decrypting a 64 MiB line's numerals from a
// file took 2.9x the processor time with the portable lanes (quartiles 2.8x
// to 3.1x, 15 pairs).
#ifndef VALDREN_SIXTEEN_BYTES_SSE2_H_
#define VALDREN_SIXTEEN_BYTES_SSE2_H_

#include <emmintrin.h>

#include <cstdint>

namespace sse2_lanes {

inline constexpr bool at_once = true;
inline constexpr vector_unit unit = vector_unit::sse2;

inline sixteen_byte_classes classes_of_sixteen_bytes(const char* bytes) {
  const __m128i loaded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i spaces = _mm_cmpeq_epi8(loaded, _mm_set1_epi8(' '));
  // '0' and '1' are the two bytes that '1' is with its low bit set.
  const __m128i digits = _mm_cmpeq_epi8(_mm_or_si128(loaded, _mm_set1_epi8(1)), _mm_set1_epi8('1'));
  const auto space_bits = static_cast<std::uint32_t>(_mm_movemask_epi8(spaces));
  const auto known_bits =
      static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(spaces, digits)));
  return {space_bits, ~known_bits & 0xFFFF};
}

}  // namespace sse2_lanes

#endif  // VALDREN_SIXTEEN_BYTES_SSE2_H_
