#include "binary_numerals.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>

#include "byte_lanes.h"
#include "numerals_avx512.h"
#include "sixteen_bytes.h"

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

// The word comes by value, as its callers hand it over, moved.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
int Binary_to_Decimal(std::string digits) {
  std::uint32_t value = 0;  // wraps; only the low 32 bits are kept
  for (const char digit : digits) {
    // A numeral's value, digit by digit, reads plainest as this loop.
    // cppcheck-suppress useStlAlgorithm
    value = value * 2 + (digit == '1' ? 1 : 0);
  }
  return static_cast<int>(value);
}

namespace {

// Eight bytes, each '0' or '1' or zero, as eight_bytes_at orders them, as an 8-bit
// value, the first byte's digit its most significant bit: the product moves
// the bit of byte k to bit 63 - k, and nothing carries into the top byte.
// Only their low bits are read, since the scan has checked them: decrypting
// 64 MiB took 1.2x as long with the exact comparison.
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
