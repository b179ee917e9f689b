// The bytes that end a word: the classic white space, and a search for them
// eight bytes at a time.
#ifndef VALDREN_WHITE_SPACE_H_
#define VALDREN_WHITE_SPACE_H_

#include <cstdint>

#include "byte_lanes.h"

// Space, tab, line feed, vertical tab, form feed and carriage return; bytes
// from 0x80 up never count.
inline bool is_white_space(char c) {
  constexpr std::uint64_t white_space =
      1ULL << ' ' | 1ULL << '\t' | 1ULL << '\n' | 1ULL << '\v' | 1ULL << '\f' | 1ULL << '\r';
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' && (white_space >> byte & 1) != 0;
}

// Of eight bytes as eight_bytes_at loads them, marks each byte below 0x21,
// which is all white space and a few more, with its high bit. The lowest
// mark is exact; a borrow can only mark bytes after it.
inline std::uint64_t bytes_below_0x21(std::uint64_t bytes) {
  return (bytes - each_byte * 0x21) & ~bytes & each_byte * 0x80;
}

#endif  // VALDREN_WHITE_SPACE_H_
