// Eight bytes handled at once as the lanes of a 64-bit word.
#ifndef VALDREN_BYTE_LANES_H_
#define VALDREN_BYTE_LANES_H_

#include <cstdint>
#include <cstring>

// A 1 in each lane: times a byte value, that value in every lane.
inline constexpr std::uint64_t each_byte = 0x0101010101010101;

// The eight bytes at `bytes`, loaded in the machine's byte order, wherever
// they lie.
inline std::uint64_t eight_bytes_at(const char* bytes) {
  std::uint64_t loaded;
  std::memcpy(&loaded, bytes, sizeof loaded);
  return loaded;
}

// Of eight bytes, marks each that differs from `byte` with its high bit,
// exactly: the addition to the low seven bits can't carry out of a lane.
inline std::uint64_t marks_differing(std::uint64_t bytes, unsigned char byte) {
  const std::uint64_t differences = bytes ^ (each_byte * byte);
  return (((differences & each_byte * 0x7F) + each_byte * 0x7F) | differences) & each_byte * 0x80;
}

#endif  // VALDREN_BYTE_LANES_H_
