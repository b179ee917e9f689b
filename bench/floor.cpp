// The floor that the benchmark holds valdren against: the least work each
// of its jobs needs under valdren's design, done as fast as this CPU
// allows. It takes the benchmark's sessions of one command, "encrypt\n+ K\n"
// and a line of text, or "decrypt\n", a line of numerals one space apart and
// "+ K\n", and writes the result line alone.
//
// - Encrypting, it reads a block at a time and writes each byte's numeral
//   as it reads, holding nothing but the block and the numerals on their
//   way out: on AVX-512, sixteen bytes' numerals worked out at once and
//   compressed into place; elsewhere copied from a table of 256.
// - Decrypting, it reads the numerals a block at a time and keeps one byte
//   of each, and writes the bytes shifted back once the key has come: on
//   AVX-512, sixty-four bytes classed at once and the last eight digits of
//   each numeral in them gathered and read off one mask; elsewhere sixteen
//   bytes classed at once, where the CPU can, and each numeral read alone.
//
// The CPU's widest unit is its own code here, sharing nothing with
// valdren's kernels, so that valdren's time over the floor's is its
// distance from the machine.
//
// It checks nothing beyond what it needs to find its way, and is no part of
// valdren: the benchmark script checks its output.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform.h"
#include "sixteen_bytes.h"
#include "vector_units.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define FLOOR_AVX512 \
  __attribute__((target("avx512f,avx512bw,avx512cd,avx512vbmi,avx512vbmi2,popcnt,bmi,bmi2")))
#endif

namespace {

// Writes go out as large as valdren's: 256 KiB and 1 MiB writes were no
// faster to a file, and slower through pipes, where the reader then waits
// on the writer for longer.
constexpr std::size_t write_size = std::size_t{64} << 10;
// Room for the low bytes of the most numerals the benchmark gives, as
// address space: only the pages that are written take memory.
constexpr std::size_t input_room = std::size_t{8} << 30;
constexpr std::size_t read_block = std::size_t{256} << 10;

[[noreturn]] void fail(const char* why) {
  std::fprintf(stderr, "valdren_floor: %s\n", why);
  std::exit(1);
}

char* reserve(std::size_t size) {
  char* pages = platform::allocate_pages(size);
  if (pages == nullptr) {
    fail("no memory");
  }
  platform::advise_huge_pages(pages, size);
  return pages;
}

void write_all(const char* bytes, std::size_t count) {
  while (count != 0) {
    // Made for each write: the floor writes to files and pipes only, where
    // the writer keeps nothing between writes.
    const std::ptrdiff_t wrote = platform::standard_output_writer()(bytes, count);
    if (wrote <= 0) {
      fail("write error");
    }
    bytes += wrote;
    count -= static_cast<std::size_t>(wrote);
  }
}

std::size_t read_some(char* into, std::size_t room) {
  const std::ptrdiff_t got = platform::read_standard_input(into, room);
  if (got < 0) {
    fail("read error");
  }
  return static_cast<std::size_t>(got);
}

// The key as "+ K" or "- K": what to add to a code.
long long key_amount(std::string_view line) {
  const long long amount = std::strtoll(std::string(line.substr(1)).c_str(), nullptr, 10);
  return line[0] == '-' ? -amount : amount;
}

struct numeral_entry {
  char bytes[40];
  std::size_t size;  // with its space
};

// The table of each byte's numeral and space under the key "+ K" or "- K".
void fill_numerals(numeral_entry (&numerals)[256], long long amount) {
  for (int byte = 0; byte < 256; ++byte) {
    const long long code = static_cast<signed char>(byte) + amount;
    numeral_entry& entry = numerals[byte];
    std::size_t digits = 0;
    for (unsigned long long value = code > 0 ? static_cast<unsigned long long>(code) : 0;
         value != 0 || digits == 0; value /= 2) {
      entry.bytes[digits++] = static_cast<char>('0' + value % 2);
    }
    std::reverse(entry.bytes, entry.bytes + digits);
    entry.bytes[digits] = ' ';
    entry.size = digits + 1;
  }
}

// Writes the numerals of [begin, end) through `out`, a write whenever it
// holds a write's worth.
void write_numerals(const numeral_entry (&numerals)[256], const char* begin, const char* end,
                    char* out, std::size_t& used) {
  for (const char* byte = begin; byte != end; ++byte) {
    const numeral_entry& entry = numerals[static_cast<unsigned char>(*byte)];
    std::memcpy(out + used, entry.bytes, 16);
    used += entry.size;
    if (used >= write_size) {
      write_all(out, used);
      used = 0;
    }
  }
}

#if defined(FLOOR_AVX512)
// Lane i holds i.
FLOOR_AVX512 __m512i lane_numbers() {
  alignas(64) static constexpr char numbers[64] = {
      0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
      22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
      44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
  return _mm512_load_si512(numbers);
}

// Writes the numerals of the blocks of sixteen bytes in [begin, end)
// through `out`, and returns where the bytes it left begin. Each byte's
// numeral takes a slot of sixteen lanes, digits 14 down to 0 and a space,
// compressed from its first digit that counts; `amount` is -256 to 32640,
// so that fifteen digits hold each.
FLOOR_AVX512 const char* write_numerals_avx512(long long amount, const char* begin, const char* end,
                                               char* out, std::size_t& used) {
  const __m512i lanes = lane_numbers();
  const __m512i slot_lane = _mm512_and_si512(lanes, _mm512_set1_epi8(15));
  const __m512i slot = _mm512_srli_epi16(_mm512_and_si512(lanes, _mm512_set1_epi8(0x30)), 4);
  // Which byte of the sixteen 16-bit values each lane reads: the high byte
  // for digits 14 to 8, the low one for 7 to 0.
  const __m512i value_byte = _mm512_mask_add_epi8(_mm512_add_epi8(slot, slot), 0x007F007F007F007F,
                                                  _mm512_add_epi8(slot, slot), _mm512_set1_epi8(1));
  const __m512i bits =
      _mm512_shuffle_epi8(_mm512_broadcast_i32x4(_mm_setr_epi8(64, 32, 16, 8, 4, 2, 1, -128, 64, 32,
                                                               16, 8, 4, 2, 1, 0)),
                          slot_lane);
  const __m512i digits_and_space =
      _mm512_mask_blend_epi8(0x8000800080008000, _mm512_set1_epi8('0'), _mm512_set1_epi8(' '));
  const __m256i shift = _mm256_set1_epi16(static_cast<short>(amount));
  for (; end - begin >= 16; begin += 16) {
    const __m256i values = _mm256_max_epi16(
        _mm256_add_epi16(
            _mm256_cvtepi8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(begin))), shift),
        _mm256_setzero_si256());
    const __m512i firsts = _mm512_castsi128_si512(_mm512_cvtepi32_epi8(_mm512_sub_epi32(
        _mm512_lzcnt_epi32(_mm512_or_si512(_mm512_cvtepu16_epi32(values), _mm512_set1_epi32(1))),
        _mm512_set1_epi32(17))));
    const __m512i value_bytes = _mm512_castsi256_si512(values);
    for (char four = 0; four < 16; four += 4) {
      const __m512i spread = _mm512_permutexvar_epi8(
          _mm512_add_epi8(value_byte, _mm512_set1_epi8(static_cast<char>(2 * four))), value_bytes);
      const __m512i numerals = _mm512_mask_blend_epi8(_mm512_test_epi8_mask(spread, bits),
                                                      digits_and_space, _mm512_set1_epi8('1'));
      const __mmask64 kept = _mm512_cmpge_epu8_mask(
          slot_lane,
          _mm512_permutexvar_epi8(_mm512_add_epi8(slot, _mm512_set1_epi8(four)), firsts));
      _mm512_storeu_si512(out + used, _mm512_maskz_compress_epi8(kept, numerals));
      used += static_cast<std::size_t>(_mm_popcnt_u64(kept));
    }
    if (used >= write_size) {
      write_all(out, used);
      used = 0;
    }
  }
  return begin;
}
#endif

// Writes the numerals of [begin, end) through `out`, sixteen bytes at once
// where `on_avx512` and the rest from the table.
void write_numerals_widest(const numeral_entry (&numerals)[256], long long amount,
                           [[maybe_unused]] bool on_avx512, const char* begin, const char* end,
                           char* out, std::size_t& used) {
#if defined(FLOOR_AVX512)
  if (on_avx512) {
    begin = write_numerals_avx512(amount, begin, end, out, used);
  }
#endif
  write_numerals(numerals, begin, end, out, used);
}

void encrypt() {
  char* block = reserve(read_block);
  // The command's line and the key's line come first, in the first reads.
  std::size_t filled = 0;
  const char* key_start = nullptr;
  const char* key_end = nullptr;
  while (key_end == nullptr) {
    const std::size_t got = read_some(block + filled, read_block - filled);
    if (got == 0) {
      fail("no key");
    }
    filled += got;
    const std::string_view read(block, filled);
    const std::size_t command_end = read.find('\n');
    const std::size_t line_end = read.find('\n', command_end + 1);
    if (command_end != std::string_view::npos && line_end != std::string_view::npos) {
      key_start = block + command_end + 1;
      key_end = block + line_end;
    }
  }
  static numeral_entry numerals[256];
  const long long amount = key_amount({key_start, static_cast<std::size_t>(key_end - key_start)});
  fill_numerals(numerals, amount);
  // Asked once: the AVX-512 path takes keys whose numerals fit 15 digits.
  const bool on_avx512 =
      chosen_numeral_kernels().unit == vector_unit::avx512 && amount >= -256 && amount <= 32640;

  // Room for a write's worth, and for sixteen numerals of sixteen bytes
  // past it, which the stores of their block stay within.
  char* out = reserve(write_size + 256);
  std::size_t used = 0;
  const char* begin = key_end + 1;
  const char* end = block + filled;
  for (;;) {
    const char* line_feed =
        static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
    write_numerals_widest(numerals, amount, on_avx512, begin,
                          line_feed != nullptr ? line_feed : end, out, used);
    if (line_feed != nullptr) {
      break;
    }
    // Reads of a block each, as valdren's: larger ones were no faster.
    filled = read_some(block, read_block);
    if (filled == 0) {
      break;
    }
    begin = block;
    end = block + filled;
  }
  out[used++] = '\n';
  write_all(out, used);
}

std::uint64_t eight_bytes_at(const char* bytes) {
  std::uint64_t loaded;
  std::memcpy(&loaded, bytes, sizeof loaded);
  return loaded;
}

// The low eight bits of the `length` digits that end at `stop`.
char low_byte_before(const char* stop, std::size_t length) {
  const std::size_t before = 64 - 8 * std::min<std::size_t>(length, 8);
  const std::uint64_t digits = eight_bytes_at(stop - 8) & ~std::uint64_t{0} << before;
  return static_cast<char>(((digits & 0x0101010101010101) * 0x8040201008040201) >> 56);
}

#if defined(FLOOR_AVX512)
// Converts the numerals that end in the blocks of sixty-four bytes from
// `block` on, up to the block that holds a line feed, and returns that
// block; `start` is where the next numeral starts. Each numeral's last
// eight digits are gathered, last first, into a group of eight lanes, so
// that byte j of one mask of their low bits is numeral j's low byte. The
// sixty-four bytes before `block` must be readable.
FLOOR_AVX512 const char* convert_avx512(const char* block, const char*& start, const char* end,
                                        char*& out) {
  const __m512i lanes = lane_numbers();
  // Lane i - 1 of the ends, and lane 0 of the space before the block.
  const __m512i lane_before =
      _mm512_mask_blend_epi8(1, _mm512_sub_epi8(lanes, _mm512_set1_epi8(1)), _mm512_set1_epi8(64));
  const __m512i digit_in_group = _mm512_and_si512(lanes, _mm512_set1_epi8(7));
  const __m512i group_of_lane =
      _mm512_srli_epi16(_mm512_and_si512(lanes, _mm512_set1_epi8(0x38)), 3);
  __m512i before = _mm512_loadu_si512(block - 64);
  for (; end - block >= 64; block += 64) {
    const __m512i bytes = _mm512_loadu_si512(block);
    if (_mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n')) != 0) {
      break;
    }
    const __mmask64 spaces = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(' '));
    const auto previous = static_cast<char>(std::max<std::ptrdiff_t>(start - 1 - block, -64));
    const __m512i ends = _mm512_maskz_compress_epi8(spaces, lanes);
    const __m512i lengths = _mm512_sub_epi8(
        _mm512_sub_epi8(ends,
                        _mm512_permutex2var_epi8(ends, lane_before, _mm512_set1_epi8(previous))),
        _mm512_set1_epi8(1));
    const int count = static_cast<int>(_mm_popcnt_u64(spaces));
    // Unrolled, this loop becomes a chain of branches on the count.
#if defined(__clang__)
#pragma clang loop unroll(disable)
#endif
    for (int group = 0; group < count; group += 8) {
      const __m512i numeral =
          _mm512_add_epi8(group_of_lane, _mm512_set1_epi8(static_cast<char>(group)));
      const __m512i read = _mm512_sub_epi8(
          _mm512_add_epi8(_mm512_permutexvar_epi8(numeral, ends), _mm512_set1_epi8(63)),
          digit_in_group);
      const std::uint64_t low_bytes = _mm512_mask_test_epi8_mask(
          _mm512_cmplt_epu8_mask(digit_in_group, _mm512_permutexvar_epi8(numeral, lengths)),
          _mm512_permutex2var_epi8(before, read, bytes), _mm512_set1_epi8(1));
      std::memcpy(out + group, &low_bytes, sizeof low_bytes);
    }
    out += count;
    if (spaces != 0) {
      start = block + 64 - std::countl_zero(spaces);
    }
    before = bytes;
  }
  return block;
}
#endif

// Converts the numerals in [start, end) whose spaces lie there, and returns
// where the first it left starts; at a byte that is neither a digit nor a
// space, the numeral before it is the last, and `ended` is set. Blocks of
// sixty-four bytes go first where `on_avx512`.
const char* convert(const char* start, const char* end, char*& out, bool& ended,
                    [[maybe_unused]] bool on_avx512) {
  const char* block = start;
#if defined(FLOOR_AVX512)
  if (on_avx512) {
    block = convert_avx512(block, start, end, out);
  }
#endif
  if constexpr (chosen_lanes::at_once) {
    for (; end - block >= 16; block += 16) {
      const sixteen_byte_classes classes = chosen_lanes::classes_of_sixteen_bytes(block);
      const std::uint32_t before_others =
          classes.others == 0 ? 0xFFFF : (1U << std::countr_zero(classes.others)) - 1;
      for (std::uint32_t ends = classes.spaces & before_others; ends != 0; ends &= ends - 1) {
        const char* stop = block + std::countr_zero(ends);
        *out++ = low_byte_before(stop, static_cast<std::size_t>(stop - start));
        start = stop + 1;
      }
      if (classes.others != 0) {
        block += std::countr_zero(classes.others);
        if (block != start) {
          *out++ = low_byte_before(block, static_cast<std::size_t>(block - start));
        }
        ended = true;
        return block;
      }
    }
  }
  for (; block != end; ++block) {
    if (*block == ' ' || (*block != '0' && *block != '1')) {
      if (block != start) {
        *out++ = low_byte_before(block, static_cast<std::size_t>(block - start));
      }
      start = block + 1;
      if (*block != ' ') {
        ended = true;
        return block;
      }
    }
  }
  return start;
}

void decrypt() {
  // Sixty-four bytes before the block and a numeral cut by the last one
  // carried in front, so that the bytes before a numeral can always be
  // loaded whole.
  constexpr std::size_t front = 128;
  char* block = reserve(front + read_block);
  std::memset(block, '0', front);
  char* bytes = reserve(input_room / 4);
  char* out = bytes;

  std::size_t filled = read_some(block + front, read_block);
  const char* start = static_cast<const char*>(std::memchr(block + front, '\n', filled)) + 1;
  const char* end = block + front + filled;
  bool ended = false;
  const bool on_avx512 = chosen_numeral_kernels().unit == vector_unit::avx512;  // asked once
  while (!ended) {
    start = convert(start, end, out, ended, on_avx512);
    if (ended) {
      break;
    }
    // A numeral cut by the block's end goes in front of the next block.
    const auto cut = static_cast<std::size_t>(end - start);
    if (cut > front - 64) {
      fail("numeral too long");
    }
    std::memmove(block + front - cut, start, cut);
    filled = read_some(block + front, read_block);
    start = block + front - cut;
    end = block + front + filled;
    if (filled == 0) {
      if (start != end) {
        *out++ = low_byte_before(end, static_cast<std::size_t>(end - start));
      }
      break;
    }
  }
  // The key's line follows the numerals' line end.
  std::string key(start + (start != end ? 1 : 0), end);
  while (key.find('\n') == std::string::npos) {
    const std::size_t got = read_some(block + front, read_block);
    if (got == 0) {
      break;
    }
    key.append(block + front, got);
  }
  const auto shift = static_cast<unsigned char>(-key_amount(key.substr(0, key.find('\n'))));
  *out++ = static_cast<char>('\n' - shift);
  // Each piece is shifted just before it is written, while it is in the
  // cache.
  for (char* next = bytes; next != out;) {
    const std::size_t count =
        std::min<std::size_t>(write_size, static_cast<std::size_t>(out - next));
    for (std::size_t i = 0; i < count; ++i) {
      next[i] = static_cast<char>(static_cast<unsigned char>(next[i]) + shift);
    }
    write_all(next, count);
    next += count;
  }
}

}  // namespace

// Usage: valdren_floor encrypt|decrypt < SESSION > RESULT
int main(int argc, char** argv) {
  const std::string_view command = argc == 2 ? argv[1] : "";
  // Pipes as large as valdren asks for.
  platform::prepare_standard_streams();
  if (command == "encrypt") {
    encrypt();
  } else if (command == "decrypt") {
    decrypt();
  } else {
    fail("usage: valdren_floor encrypt|decrypt < SESSION > RESULT");
  }
  return 0;
}
