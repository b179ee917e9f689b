// Eight bytes handled at once as the lanes of a 64-bit word.
#ifndef VALDREN_BYTE_LANES_H_
#define VALDREN_BYTE_LANES_H_

#include <bit>
#include <cstdint>
#include <cstring>

// A 1 in each lane: times a byte value, that value in every lane.
inline constexpr std::uint64_t each_byte = 0x0101010101010101;

// A word's lanes are its bytes in one order or the other.
static_assert(std::endian::native == std::endian::little ||
              std::endian::native == std::endian::big);

// `word` with its eight bytes in the other order. The shifts are the
// portable spelling of a byte swap, which GCC and clang make one
// instruction.
constexpr std::uint64_t with_bytes_reversed(std::uint64_t word) {
  word = (word & 0x00FF00FF00FF00FF) << 8 | (word >> 8 & 0x00FF00FF00FF00FF);
  word = (word & 0x0000FFFF0000FFFF) << 16 | (word >> 16 & 0x0000FFFF0000FFFF);
  return word << 32 | word >> 32;
}

// The eight bytes at `bytes`, wherever they lie, with the first in the
// lowest lane on every CPU, so that a lane's place in the word is the
// byte's place in memory: the scans that count lanes from the low end find
// the first byte there. Where the CPU is little-endian that is the plain
// load: GCC and clang build the program there to the same bytes as with no
// swap at all.
inline std::uint64_t eight_bytes_at(const char* bytes) {
  std::uint64_t loaded;
  std::memcpy(&loaded, bytes, sizeof loaded);
  if constexpr (std::endian::native == std::endian::big) {
    loaded = with_bytes_reversed(loaded);
  }
  return loaded;
}

// Of eight bytes, marks each that differs from `byte` with its high bit,
// exactly: the addition to the low seven bits can't carry out of a lane.
inline std::uint64_t marks_differing(std::uint64_t bytes, unsigned char byte) {
  const std::uint64_t differences = bytes ^ (each_byte * byte);
  return (((differences & each_byte * 0x7F) + each_byte * 0x7F) | differences) & each_byte * 0x80;
}

#endif  // VALDREN_BYTE_LANES_H_
