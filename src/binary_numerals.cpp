#include "binary_numerals.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>

#include "byte_lanes.h"
#include "numerals_avx512.h"
#include "sixteen_bytes.h"

namespace {

// Eight digits, loaded as eight_bytes_at orders them, as an 8-bit value:
// the first digit becomes the most significant bit.
std::uint64_t value_of_eight_digits(std::uint64_t digits) {
  const std::uint64_t ones = (~marks_differing(digits, '1') & each_byte * 0x80) >> 7;
  // The product moves the bit of byte k to bit 63 - k, and nothing carries
  // into the top byte, which then holds the digits in order.
  return (ones * 0x8040201008040201) >> 56;
}

std::uint64_t value_of_eight_digits_at(const char* digits) {
  return value_of_eight_digits(eight_bytes_at(digits));
}

// Four to seven digits, as their first four and their last four, which
// overlap: an overlapping digit lands on the same bit from both, so OR
// joins them.
std::uint64_t value_of_four_to_seven_digits_at(const char* digits, std::size_t count) {
  assert(count >= 4 && count <= 7);
  const std::uint64_t both =
      value_of_eight_digits(four_bytes_at(digits) | four_bytes_at(digits + count - 4) << 32);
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

// Decryption converts every numeral that the scan leaves with this, such as
// numerals a tab apart, so the digits are taken in groups rather than with
// a branch on each: digit by digit took 4.6% more instructions and 1.03x
// the time on those. From eight digits on, the last group is the last
// eight, which may overlap the group before it, and OR joins them as above.
// A load that spans two stores waits for both to reach the cache; the
// first four and the last four of four to seven digits each lie within one
// store, whether the word read copied them as eight bytes at once or a
// general copy as two overlapping groups of four.
int Binary_to_Decimal(std::string digits) {
  const char* first = digits.data();
  const std::size_t count = digits.size();
  std::uint64_t value = 0;  // wraps; only the low 32 bits are kept
  if (count >= 8) {
    std::size_t taken = 0;
    for (; count - taken > 8; taken += 8) {
      value = value << 8 | value_of_eight_digits_at(first + taken);
    }
    value = value << (count - taken) | value_of_eight_digits_at(first + count - 8);
  } else if (count >= 4) {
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

// Eight bytes, each '0' or '1' or zero, as an 8-bit value, as
// value_of_eight_digits gives it, from their low bits alone: the scan has
// checked them, and decrypting 64 MiB took 1.2x as long with the exact
// comparison.
std::uint64_t value_of_eight_binary_digits(std::uint64_t digits) {
  return ((digits & each_byte) * 0x8040201008040201) >> 56;
}

// The value of the `length` binary digits that end at `stop`, 1 to 15 of
// them, modulo 256, which the last eight digits hold, loaded as the eight
// bytes before `stop` with those before the digits masked off, whoever's
// they are: a numeral of few digits right after the scan's start reads
// bytes before it, which the scan's caller keeps readable. Lengths of
// six to eight digits come mixed, as printable text gives them, so the mask
// is worked out without a branch that would guess.
char low_byte_of_digits_before(const char* stop, std::size_t length) {
  assert(length >= 1 && length <= 15);
  const std::size_t before = 64 - 8 * std::min<std::size_t>(length, 8);
  const std::uint64_t digits = eight_bytes_at(stop - 8) & ~std::uint64_t{0} << before;
  return static_cast<char>(value_of_eight_binary_digits(digits));
}

// The numerals whose ending spaces lie in the blocks of sixteen bytes from
// `at.block` on, which `classes_of` classes at once; each numeral then
// costs a few instructions, and no branch on its digits or its length. A
// block is taken while thirty-two bytes are left from its start, so that
// every numeral in it has sixteen bytes from its start, and while the
// output has room for sixteen bytes. Stops before the first numeral of no
// digits or more than fifteen, and at the block that holds a byte other
// than a space or a binary digit, after the numerals that end before that
// byte.
template <sixteen_byte_classes (*classes_of)(const char*)>
numeral_scan spaced_numerals_by_sixteen_bytes(numeral_blocks at, const char* end,
                                              const char* out_end) {
  const char* start = at.start;
  char* out = at.out;
  for (const char* block = at.block; end - block >= 32 && out_end - out >= 16; block += 16) {
    const sixteen_byte_classes classes = classes_of(block);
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

numeral_scan spaced_numerals_by_blocks(numeral_blocks at, const char* end, const char* out_end,
                                       vector_unit unit) {
  if (unit == vector_unit::portable) {
    return spaced_numerals_by_sixteen_bytes<portable_lanes::classes_of_sixteen_bytes>(at, end,
                                                                                      out_end);
  }
  // The unit is one this build has: the sixteen-byte lanes it chose, and
  // AVX-512 where it was built.
  assert(chosen_lanes::at_once);
  // Blocks of sixty-four bytes that hold nothing but numerals of 1 to 15
  // digits one space apart, as encryption writes them, go to AVX-512 where
  // the sixteen-byte scan would take them whole; it goes on from the first
  // that doesn't.
  if (avx512_kernels_built && unit == vector_unit::avx512) {
    at = avx512_low_bytes_of_clean_blocks(at, end, out_end);
  }
  return spaced_numerals_by_sixteen_bytes<chosen_lanes::classes_of_sixteen_bytes>(at, end, out_end);
}

}  // namespace

numeral_scan low_bytes_of_spaced_numerals(const char* begin, const char* end, char* out,
                                          const char* out_end, vector_unit unit) {
  assert(begin <= end && out <= out_end);
  if (begin == end || *begin != ' ') {
    return {begin, out};
  }
  return spaced_numerals_by_blocks({begin + 1, begin + 1, out}, end, out_end, unit);
}
