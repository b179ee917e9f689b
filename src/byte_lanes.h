// Eight bytes handled at once as the lanes of a 64-bit word.
#ifndef VALDREN_BYTE_LANES_H_
#define VALDREN_BYTE_LANES_H_

#include <cstdint>

// A 1 in each lane: times a byte value, that value in every lane.
inline constexpr std::uint64_t each_byte = 0x0101010101010101;

#endif  // VALDREN_BYTE_LANES_H_
