#include "numeral_scan.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "byte_lanes.h"
#include "numerals_avx512.h"
#include "sixteen_bytes.h"

namespace {

// Eight bytes, each '0' or '1' or zero, as an 8-bit value, the first the
// most significant bit, from their low bits alone: the scan has checked
// them, and decrypting 64 MiB took 1.2x as long with the exact comparison.
std::uint64_t value_of_eight_binary_digits(std::uint64_t digits) {
  return ((digits & each_byte) * 0x8040201008040201) >> 56;
}

// The value of the `length` binary digits that end at `stop`, 1 to 15 of
// them, modulo 256, which the last eight digits hold, loaded as the eight
// bytes before `stop` with those before the digits masked off, whoever's
// they are: a numeral of few digits right after the scan's start reads
// bytes before it. Lengths of six to eight digits come mixed, as printable
// text gives them, so the mask is worked out without a branch that would
// guess.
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
numeral_scan spaced_numerals_by_sixteen_bytes(const numeral_scan& at, const char* end,
                                              const char* out_end) {
  const char* start = at.stop + 1;
  char* out = at.out;
  const char* block = at.block;
  for (; end - block >= 32 && out_end - out >= 16; block += 16) {
    const sixteen_byte_classes classes = classes_of(block);
    const std::uint32_t before_others =
        classes.others == 0 ? 0xFFFF : (1U << std::countr_zero(classes.others)) - 1;
    for (std::uint32_t ends = classes.spaces & before_others; ends != 0; ends &= ends - 1) {
      const char* stop = block + std::countr_zero(ends);
      const auto length = static_cast<std::size_t>(stop - start);
      if (length - 1 > 14) {  // none, or more than fifteen digits
        return {block, start - 1, out};
      }
      *out++ = low_byte_of_digits_before(stop, length);
      start = stop + 1;
    }
    if (classes.others != 0) {
      break;
    }
  }
  return {block, start - 1, out};
}

}  // namespace

numeral_scan scan_blocks_a_byte_at_a_time(const numeral_scan& at, const char* end,
                                          const char* out_end) {
  return spaced_numerals_by_sixteen_bytes<portable_lanes::classes_of_sixteen_bytes>(at, end,
                                                                                    out_end);
}

numeral_scan scan_blocks_in_lanes(const numeral_scan& at, const char* end, const char* out_end) {
  return spaced_numerals_by_sixteen_bytes<chosen_lanes::classes_of_sixteen_bytes>(at, end, out_end);
}

// The sixteen-byte scan goes on from the first block of sixty-four bytes
// that AVX-512 leaves.
numeral_scan scan_blocks_with_avx512(const numeral_scan& at, const char* end, const char* out_end) {
  return scan_blocks_in_lanes(avx512_low_bytes_of_clean_blocks(at, end, out_end), end, out_end);
}

numeral_scan low_bytes_of_spaced_numerals(const scannable_bytes& scanned, char* out,
                                          const char* out_end, const numeral_kernels& kernels) {
  assert(out <= out_end);
  const std::string_view bytes = scanned.bytes();
  if (bytes.empty() || bytes.front() != ' ') {
    return {bytes.data(), bytes.data(), out};
  }
  const numeral_scan at{bytes.data() + 1, bytes.data(), out};
  const char* const end = bytes.data() + bytes.size();
  // The sixteen-byte lanes, which every x86-64 CPU without AVX-512 and
  // every arm64 CPU runs, are called here directly, so that the scan
  // inlines into its caller: through the table, decrypting 64 MiB took
  // 1.18x as long on an Intel Xeon (Skylake-SP).
  if (kernels.scan_blocks == scan_blocks_in_lanes) {
    return scan_blocks_in_lanes(at, end, out_end);
  }
  return kernels.scan_blocks(at, end, out_end);
}
