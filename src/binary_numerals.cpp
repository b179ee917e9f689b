#include "binary_numerals.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "byte_lanes.h"

namespace {

// Eight digits, loaded little-endian, as an 8-bit value: the first digit
// becomes the most significant bit.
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
