#include "numerals_avx512.h"

#include <cassert>
#include <cstdint>

#include "vector_units.h"

#if VALDREN_AVX512_KERNELS

// GCC 12 takes the undefined register that its intrinsics start some
// results from for an uninitialized variable (fixed in GCC 13).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

// Each function that runs AVX-512 instructions says so to the compiler,
// so that the rest of the program stays runnable on every x86-64 CPU.
#define VALDREN_EXTENSION_NAME(name) #name
#define VALDREN_NEXT_EXTENSION_NAME(name) "," #name
#define VALDREN_AVX512 \
  __attribute__((      \
      target(VALDREN_AVX512_EXTENSIONS(VALDREN_EXTENSION_NAME, VALDREN_NEXT_EXTENSION_NAME))))

namespace {

// Lane i of each: i, and i's place within its group of eight or sixteen.
VALDREN_AVX512 __m512i lane_numbers() {
  alignas(64) static constexpr std::uint8_t numbers[64] = {
      0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
      22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
      44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
  return _mm512_load_si512(numbers);
}

VALDREN_AVX512 __m512i place_in_eight() {
  return _mm512_and_si512(lane_numbers(), _mm512_set1_epi8(7));
}

VALDREN_AVX512 __m512i place_in_sixteen() {
  return _mm512_and_si512(lane_numbers(), _mm512_set1_epi8(15));
}

}  // namespace

// Each numeral of a block takes a group of eight lanes: its last eight
// digits gathered last first from the block and the one before, the bytes
// before its start masked off, so that bit 8j + k of one mask is digit k
// from the end of numeral j, and byte j of that mask is numeral j's low
// eight bits. On an AMD EPYC the micro-benchmark's numerals took 0.29x the
// time of the sixteen-byte SSE2 scan (22.3 us against 77.6), and a 64 MiB
// line 0.44x the time to decrypt from a file. The loop stays here, so
// that its constants and the block before stay in registers: a call per
// block took decryption 1.1x as long.
VALDREN_AVX512 numeral_scan avx512_low_bytes_of_clean_blocks(numeral_scan at, const char* end,
                                                             const char* out_end) {
  assert(at.stop < at.block);
  const __m512i lanes = lane_numbers();
  // Lane i - 1 of the ends, and lane 0 of the space before the block, in
  // one permute: inserting that space after took 1.07x the time.
  const __m512i lane_before =
      _mm512_mask_blend_epi8(1, _mm512_sub_epi8(lanes, _mm512_set1_epi8(1)), _mm512_set1_epi8(64));
  const __m512i digit_in_group = place_in_eight();
  const __m512i group_of_lane =
      _mm512_srli_epi16(_mm512_and_si512(lanes, _mm512_set1_epi8(0x38)), 3);
  // The eight bytes before the first block, in the top lanes.
  __m512i before = _mm512_inserti32x4(
      _mm512_setzero_si512(),
      _mm_slli_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at.block - 8)), 8), 3);
  for (; end - at.block >= 64 + 16 && out_end - at.out >= 64; at.block += 64) {
    const __m512i bytes = _mm512_loadu_si512(at.block);
    const __mmask64 spaces = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(' '));
    // '0' and '1' are the two bytes that '1' is with its low bit set.
    const __mmask64 digits =
        _mm512_cmpeq_epi8_mask(_mm512_or_si512(bytes, _mm512_set1_epi8(1)), _mm512_set1_epi8('1'));
    if ((spaces | digits) != ~std::uint64_t{0}) {
      break;
    }
    // The space before each numeral: the end before it, or the one before
    // the block, kept within -64 so that the lengths fit in a byte.
    const auto previous = static_cast<char>(std::max<std::ptrdiff_t>(at.stop - at.block, -64));
    const __m512i ends = _mm512_maskz_compress_epi8(spaces, lanes);
    const __m512i lengths = _mm512_sub_epi8(
        _mm512_sub_epi8(ends,
                        _mm512_permutex2var_epi8(ends, lane_before, _mm512_set1_epi8(previous))),
        _mm512_set1_epi8(1));
    const int count = std::popcount(spaces);
    // Lengths of none or more than fifteen digits are 0 and 16 or more here.
    if (_mm512_mask_cmpgt_epu8_mask(_bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(count)),
                                    _mm512_sub_epi8(lengths, _mm512_set1_epi8(1)),
                                    _mm512_set1_epi8(14)) != 0) {
      break;
    }
    // clang unrolls this loop into a chain of branches on the count, which
    // took 1.9x the time (37.7 us against 19.7).
#if defined(__clang__)
#pragma clang loop unroll(disable)
#endif
    for (int group = 0; group < count; group += 8) {
      const __m512i numeral =
          _mm512_add_epi8(group_of_lane, _mm512_set1_epi8(static_cast<char>(group)));
      // Lane k of a group reads the byte k before its numeral's end; the
      // block's bytes are lanes 64 to 127 of the pair.
      const __m512i read = _mm512_sub_epi8(
          _mm512_add_epi8(_mm512_permutexvar_epi8(numeral, ends), _mm512_set1_epi8(63)),
          digit_in_group);
      const __mmask64 in_numeral =
          _mm512_cmplt_epu8_mask(digit_in_group, _mm512_permutexvar_epi8(numeral, lengths));
      const std::uint64_t low_bytes = _mm512_mask_test_epi8_mask(
          in_numeral, _mm512_permutex2var_epi8(before, read, bytes), _mm512_set1_epi8(1));
      std::memcpy(at.out + group, &low_bytes, sizeof low_bytes);
    }
    at.out += count;
    if (spaces != 0) {
      at.stop = at.block + 63 - std::countl_zero(spaces);
    }
    before = bytes;
  }
  return at;
}

// Each byte of text takes a slot of sixteen lanes: its value's fifteen
// binary digits, most significant first, and a space; the lanes before its
// first digit that counts are dropped as four slots are compressed
// together. On an AMD EPYC a 64 MiB line took 0.72x the time to encrypt
// from a file that the table's copies took, and 0.91x through pipes.
VALDREN_AVX512 char* avx512_numerals_of_text(const char* text, std::size_t blocks, int shift,
                                             char* out) {
  assert(shift >= -256 && shift <= 32640);
  const __m512i place = place_in_sixteen();
  const __m512i slot_of_lane =
      _mm512_srli_epi16(_mm512_and_si512(lane_numbers(), _mm512_set1_epi8(0x30)), 4);
  // Lanes 0 to 6 of a slot show bits 14 to 8 of its value, from the high
  // byte; lanes 7 to 14 bits 7 to 0, from the low byte; lane 15 the space.
  const __mmask64 high_lanes = 0x007F007F007F007F;
  const __mmask64 space_lanes = 0x8000800080008000;
  const __m512i value_byte_of_lane =
      _mm512_mask_add_epi8(_mm512_add_epi8(slot_of_lane, slot_of_lane), high_lanes,
                           _mm512_add_epi8(slot_of_lane, slot_of_lane), _mm512_set1_epi8(1));
  const __m512i bit_of_lane =
      _mm512_shuffle_epi8(_mm512_broadcast_i32x4(_mm_setr_epi8(64, 32, 16, 8, 4, 2, 1, -128, 64, 32,
                                                               16, 8, 4, 2, 1, 0)),
                          place);
  const __m512i zeros_and_spaces =
      _mm512_mask_blend_epi8(space_lanes, _mm512_set1_epi8('0'), _mm512_set1_epi8(' '));
  const __m256i shift_of_each = _mm256_set1_epi16(static_cast<short>(shift));
  for (const char* const end = text + 16 * blocks; text != end; text += 16) {
    const __m256i codes =
        _mm256_cvtepi8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text)));
    const __m256i values =
        _mm256_max_epi16(_mm256_add_epi16(codes, shift_of_each), _mm256_setzero_si256());
    // A value of w binary digits starts in lane 15 - w of its slot, and 0
    // is written as one digit.
    const __m512i leading_zeros =
        _mm512_lzcnt_epi32(_mm512_or_si512(_mm512_cvtepu16_epi32(values), _mm512_set1_epi32(1)));
    const __m512i firsts = _mm512_castsi128_si512(
        _mm512_cvtepi32_epi8(_mm512_sub_epi32(leading_zeros, _mm512_set1_epi32(17))));
    const __m512i value_bytes = _mm512_castsi256_si512(values);
    for (char slots = 0; slots < 16; slots += 4) {
      const __m512i spread = _mm512_permutexvar_epi8(
          _mm512_add_epi8(value_byte_of_lane, _mm512_set1_epi8(static_cast<char>(2 * slots))),
          value_bytes);
      const __mmask64 ones = _mm512_test_epi8_mask(spread, bit_of_lane);
      const __m512i numerals =
          _mm512_mask_blend_epi8(ones, zeros_and_spaces, _mm512_set1_epi8('1'));
      const __m512i first =
          _mm512_permutexvar_epi8(_mm512_add_epi8(slot_of_lane, _mm512_set1_epi8(slots)), firsts);
      const __mmask64 kept = _mm512_cmpge_epu8_mask(place, first);
      _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(kept, numerals));
      out += std::popcount(kept);
    }
  }
  return out;
}

#else

numeral_scan avx512_low_bytes_of_clean_blocks(numeral_scan at, const char*, const char*) {
  assert(false && "no AVX-512 kernels in this build");
  return at;
}

char* avx512_numerals_of_text(const char*, std::size_t, int, char* out) {
  assert(false && "no AVX-512 kernels in this build");
  return out;
}

#endif
