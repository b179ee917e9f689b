#include "binary_numerals.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "byte_lanes.h"
#include "sixteen_bytes.h"
#include "white_space.h"

namespace {

// Eight digits, loaded little-endian, as an 8-bit value: the first digit
// becomes the most significant bit.
std::uint64_t value_of_eight_digits(std::uint64_t digits) {
  const std::uint64_t differences = digits ^ (each_byte * '1');
  // Bit 7 of each byte is set where the byte differs from '1', exactly: the
  // addition can't carry out of a byte.
  const std::uint64_t differs =
      (((differences & each_byte * 0x7F) + each_byte * 0x7F) | differences) & each_byte * 0x80;
  const std::uint64_t ones = (~differs & each_byte * 0x80) >> 7;
  // The product moves the bit of byte k to bit 63 - k, and nothing carries
  // into the top byte, which then holds the digits in order.
  return (ones * 0x8040201008040201) >> 56;
}

// Eight bytes of which each is '0' or '1', or zero, as an 8-bit value. A
// digit's low bit is its value, and the product gathers them as above.
std::uint64_t value_of_eight_binary_digits(std::uint64_t digits) {
  return ((digits & each_byte) * 0x8040201008040201) >> 56;
}

// Of eight bytes loaded little-endian, marks each that is neither '0' nor
// '1' with a bit.
std::uint64_t not_binary_digits(std::uint64_t bytes) {
  return (bytes ^ each_byte * '0') & each_byte * 0xFE;
}

// A mask of the first `count` of eight bytes loaded little-endian, count
// below eight.
std::uint64_t first_bytes(std::size_t count) {
  return (1ULL << 8 * count) - 1;
}

std::uint64_t eight_bytes_at(const char* bytes) {
  std::uint64_t loaded;
  std::memcpy(&loaded, bytes, sizeof loaded);
  return loaded;
}

std::uint64_t value_of_eight_digits_at(const char* digits) {
  return value_of_eight_digits(eight_bytes_at(digits));
}

// Four to seven digits, as their first four and their last four, which
// overlap: an overlapping digit lands on the same bit from both, so OR
// joins them.
std::uint64_t value_of_four_to_seven_digits_at(const char* digits, std::size_t count) {
  std::uint32_t first_four;
  std::uint32_t last_four;
  std::memcpy(&first_four, digits, sizeof first_four);
  std::memcpy(&last_four, digits + count - 4, sizeof last_four);
  const std::uint64_t both = value_of_eight_digits(first_four | std::uint64_t{last_four} << 32);
  return (both >> 4) << (count - 4) | (both & 0xF);
}

}  // namespace

int Decimal_to_Binary(int value) {
  int numeral = 0;
  // Unsigned, so that the step past the tenth digit wraps instead of
  // overflowing; that place value is never used.
  unsigned place = 1;
  for (int digits = 0; value > 0 && digits < 10; ++digits, value /= 2, place *= 10) {
    numeral += static_cast<int>(static_cast<unsigned>(value % 2) * place);
  }
  return numeral;
}

// Decryption converts a numeral for every byte it writes, so the digits are
// taken in groups rather than with a branch on each. From eight digits on,
// the last group is the last eight, which may overlap the group before it,
// and OR joins them as above. A load that spans two stores waits for both
// to reach the cache; the first four and the last four of four to seven
// digits each lie within one store, whether the word read copied them as
// eight bytes at once or a general copy as two overlapping groups of four.
int Binary_to_Decimal(std::string digits) {
  const char* first = digits.data();
  const std::size_t count = digits.size();
  std::uint64_t value = 0;  // wraps; only the low 32 bits are kept
  if (std::endian::native == std::endian::little && count >= 8) {
    std::size_t taken = 0;
    for (; count - taken > 8; taken += 8) {
      value = value << 8 | value_of_eight_digits_at(first + taken);
    }
    value = value << (count - taken) | value_of_eight_digits_at(first + count - 8);
  } else if (std::endian::native == std::endian::little && count >= 4) {
    value = value_of_four_to_seven_digits_at(first, count);
  } else {
    for (const char digit : digits) {
      // A numeral's value, digit by digit, reads plainest as this loop.
      // cppcheck-suppress useStlAlgorithm
      value = value * 2 + (digit == '1' ? 1 : 0);
    }
  }
  return static_cast<int>(static_cast<std::uint32_t>(value));
}

namespace {

// Converts the numeral after `space`, as encryption writes it, into `out`,
// and returns the byte after it, where the next step starts; or `space`,
// where there is none. A step reads sixteen bytes past the space: up to
// fifteen digits and the white space that ends them. Each numeral costs one
// or two loads and no branch on its digits. Only the low eight bits are
// kept, which the last eight digits hold.
const char* one_spaced_numeral(const char* space, char* out) {
  const std::uint64_t first_eight = eight_bytes_at(space + 1);
  std::uint64_t ends = bytes_below_0x21(first_eight);
  std::size_t length = 0;
  std::uint64_t not_digits = 0;
  std::uint64_t last_eight = 0;  // the last eight digits, or all with zeros after them
  std::size_t missing = 0;       // digits short of eight
  if (ends != 0) {
    length = static_cast<std::size_t>(std::countr_zero(ends)) / 8;
    const std::uint64_t digits = first_bytes(length);
    last_eight = first_eight & digits;
    not_digits = not_binary_digits(last_eight) & digits;
    missing = 8 - length;
  } else {
    const std::uint64_t next_eight = eight_bytes_at(space + 9);
    ends = bytes_below_0x21(next_eight);
    if (ends == 0) {
      return space;
    }
    length = 8 + static_cast<std::size_t>(std::countr_zero(ends)) / 8;
    not_digits =
        not_binary_digits(first_eight) | (not_binary_digits(next_eight) & first_bytes(length - 8));
    last_eight = eight_bytes_at(space + 1 + length - 8);
  }
  if (length == 0 || not_digits != 0 || !is_white_space(space[1 + length])) {
    return space;
  }
  *out = static_cast<char>(value_of_eight_binary_digits(last_eight) >> missing);
  return space + 1 + length;
}

// The value of the `length` binary digits that end at `stop`, of which at
// least eight bytes lie before it, modulo 256.
char low_byte_of_digits_before(const char* stop, std::size_t length) {
  // The bytes before the numeral are the low ones, loaded little-endian.
  // Lengths of six to eight digits come mixed, as printable text gives
  // them, so the shift is worked out without a branch that would guess.
  const std::size_t before = 64 - 8 * std::min<std::size_t>(length, 8);
  const std::uint64_t digits = eight_bytes_at(stop - 8) & ~std::uint64_t{0} << before;
  return static_cast<char>(value_of_eight_binary_digits(digits));
}

// The numerals after `space` whose ending spaces lie in the blocks of
// sixteen bytes that follow it, as many blocks as stand whole, that the CPU
// classes at once; each numeral then costs a few instructions, and no
// branch on its digits or its length. Takes the numerals that one step at a
// time would take, and stops before the first that it leaves to those steps:
// one cut by another byte, even a line end, a longer one, or one with less
// than sixteen bytes after its space. Needs seven bytes of the buffer before
// `space`, and sixteen bytes of room at `out` for each block.
numeral_scan spaced_numerals_by_blocks(const char* space, const char* end, char* out,
                                       const char* out_end) {
  const char* start = space + 1;  // of the next numeral
  // A numeral that ends in a block starts at most sixteen bytes before the
  // block's end, so with thirty-two bytes left from the block on, every one
  // has sixteen bytes after its space.
  for (const char* block = start; end - block >= 32 && out_end - out >= 16; block += 16) {
    const sixteen_byte_classes classes = chosen_lanes::classes_of_sixteen_bytes(block);
    const std::uint32_t before_others =
        classes.others == 0 ? 0xFFFF : (1U << std::countr_zero(classes.others)) - 1;
    for (std::uint32_t ends = classes.spaces & before_others; ends != 0; ends &= ends - 1) {
      const char* stop = block + std::countr_zero(ends);
      const auto length = static_cast<std::size_t>(stop - start);
      if (length - 1 > 14) {  // none, or more than fifteen digits
        return {start - 1, out};
      }
      *out++ = low_byte_of_digits_before(stop, length);
      start = stop + 1;
    }
    if (classes.others != 0) {
      break;
    }
  }
  return {start - 1, out};
}

template <bool by_blocks>
numeral_scan spaced_numerals(const char* begin, const char* end, char* out, const char* out_end) {
  if constexpr (std::endian::native != std::endian::little) {
    return {begin, out};
  }
  const char* space = begin;
  while (end - space > 16 && out != out_end && *space == ' ') {
    if constexpr (by_blocks) {
      if (space - begin >= 7 && out_end - out >= 16) {
        const numeral_scan blocks = spaced_numerals_by_blocks(space, end, out, out_end);
        if (blocks.out != out) {
          space = blocks.stop;
          out = blocks.out;
          continue;
        }
      }
    }
    const char* next = one_spaced_numeral(space, out);
    if (next == space) {
      break;
    }
    space = next;
    ++out;
  }
  return {space, out};
}

}  // namespace

numeral_scan low_bytes_of_spaced_numerals(const char* begin, const char* end, char* out,
                                          const char* out_end) {
  return spaced_numerals<chosen_lanes::at_once>(begin, end, out, out_end);
}

numeral_scan low_bytes_of_spaced_numerals_one_at_a_time(const char* begin, const char* end,
                                                        char* out, const char* out_end) {
  return spaced_numerals<false>(begin, end, out, out_end);
}
