#include "lost_bytes.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "byte_lanes.h"
#include "shift_key.h"

namespace {

constexpr std::uint64_t high_bits = each_byte * 0x80;
constexpr std::uint64_t low_bits = each_byte * 0x7F;

// Of eight bytes, marks each below `limit`, 0 to 128, with its high bit.
// Exact: the low seven bits plus 128 - limit can't carry out of a byte,
// and a byte with its high bit set is never below the limit.
std::uint64_t marks_below(std::uint64_t bytes, unsigned limit) {
  assert(limit <= 128);
  return ~(((bytes & low_bits) + each_byte * (128 - limit)) | bytes) & high_bits;
}

// Marks each of eight bytes whose code is lost. With the sign bit flipped,
// codes compare as unsigned bytes: code < below where byte ^ 0x80 <
// below + 128. Above 128 that is 256 - 1 - byte < 128 - below turned
// around, so each limit stays within what marks_below takes.
std::uint64_t marks_lost(std::uint64_t bytes, const lost_codes& lost) {
  const auto limit = static_cast<unsigned>(lost.below + 128);
  const std::uint64_t below = limit <= 128
                                  ? marks_below(bytes ^ high_bits, limit)
                                  : ~marks_below(bytes ^ low_bits, 256 - limit) & high_bits;
  return below & marks_differing(bytes, static_cast<unsigned char>(lost.except));
}

// The marks of up to 31 words of eight bytes are added lane by lane, each
// lane then at most 248 in a byte, before the lanes are summed: the
// product adds every lane into the top byte.
constexpr std::size_t words_per_sum = 31;

// The `count` words of eight bytes at `bytes`, ORed together.
std::uint64_t ored_words_at(const char* bytes, std::size_t count) {
  std::uint64_t ored = 0;
  for (std::size_t word = 0; word < count; ++word) {
    ored |= eight_bytes_at(bytes + 8 * word);
  }
  return ored;
}

std::uint64_t sum_of_lanes(std::uint64_t lanes) {
  return (lanes * each_byte) >> 56;
}

}  // namespace

lost_codes lost_codes_for_key(char sign, int amount) {
  const long long shift = shift_of(sign, amount);
  const auto below = static_cast<int>(std::clamp(-shift, -128LL, 128LL));
  // The code that the key shifts to a multiple of 256, which 0 decrypts to.
  const long long residue = -shift & 0xFF;
  const auto except = static_cast<int>(residue < 128 ? residue : residue - 256);
  return {below, except};
}

// Counting apart from writing costs a pass over text already in the cache,
// and spares the writing a count per byte: 64 MiB of ASCII took 1.28x the
// floor's time to encrypt with a count per byte, 1.23x with this pass.
std::uint64_t count_lost_bytes(std::string_view text, const lost_codes& lost) {
  if (lost.below == -128) {
    return 0;
  }
  std::uint64_t count = 0;
  const char* byte = text.data();
  const char* const end = byte + text.size();
  while (end - byte >= 8) {
    // No code from 0 up is lost under a key that adds 0 or more, so ASCII
    // text is passed over 32 bytes at a time: that took the 64 MiB to
    // 1.10x, as fast as writing with no count at all.
    if (lost.below <= 0 && end - byte >= 32 && (ored_words_at(byte, 4) & high_bits) == 0) {
      byte += 32;
      continue;
    }
    std::uint64_t lanes = 0;
    for (std::size_t word = 0; word < words_per_sum && end - byte >= 8; ++word, byte += 8) {
      lanes += marks_lost(eight_bytes_at(byte), lost) >> 7;
    }
    count += sum_of_lanes(lanes);
  }
  for (; byte != end; ++byte) {
    count += is_lost(static_cast<signed char>(*byte), lost) ? 1 : 0;
  }
  return count;
}
