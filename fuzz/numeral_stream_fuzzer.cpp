// Decrypts numerals handed over in pieces, through the numeral stream on
// every vector unit the CPU has, and requires exactly what a plain reading
// of the words gives (plain_decryption.h): each word's byte, the count of
// words that were no numerals and the start of the first.
//
// The first three bytes set the run up:
//   1: the shift that undoes the key;
//   2: the pieces' size. Below 0x80: 1 + byte % 64 bytes, and from 0x40 to
//      0x7F each piece a byte longer than the one before, from 1 up to that
//      and again; from 0x80: one of 31, 32, 33, 64, 4095, 4096, 65536 and
//      262144 bytes (the input buffer's block), chosen by byte % 8;
//   3: below 0xC0 the rest is the input. From 0xC0 it and the next two
//      bytes make the rest after them long: the first 1 + (byte 5) % 32 of
//      its bytes (the pattern) are repeated count times, and the bytes after
//      the pattern follow. The count is chosen by this byte % 16 (from 1 up
//      to 2 Mi, the stream's run of bytes among them), times 1 to 4 (bits 4
//      and 5), plus byte 4 as a signed offset. Where the top bit of byte 5
//      is set, each byte of the pattern but white space is made a binary
//      digit (its low bit), and where bit 6 is, a space follows the
//      pattern, so that each one ends a word. The input stops at 192 KiB
//      where the pieces are small and at 320 KiB otherwise: enough for
//      runs to fill and for a numeral to span pieces of the input buffer's
//      block, and no more, since each byte of a long numeral costs the
//      instrumented plain path tens of nanoseconds.
// Each piece is copied into memory of its exact size, after the bytes
// before it that the scan may read, so that a read past either end trips
// AddressSanitizer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "input_buffer.h"
#include "numeral_stream.h"
#include "plain_decryption.h"
#include "plain_readings.h"
#include "redirected_console.h"
#include "vector_units.h"

namespace {

constexpr std::size_t header_size = 3;
constexpr std::size_t long_header_size = 2;  // after the third byte
constexpr std::size_t large_piece_sizes[] = {31, 32, 33, 64, 4095, 4096, 65536, 262144};
constexpr std::size_t run = numeral_stream::run_size;
constexpr std::size_t counts[] = {1,    2,     3,   16,      32,     64,     255,     4096,
                                  8192, 32768, run, 2 * run, 262144, 524288, 1048576, 2097152};

// The sizes of the pieces, one after another.
struct piece_sizes {
  std::size_t largest;
  bool growing;
  std::size_t next = 0;

  std::size_t size_of_next() {
    if (!growing) {
      return largest;
    }
    next = next % largest + 1;
    return next;
  }
};

piece_sizes piece_sizes_of(unsigned char byte) {
  if (byte >= 0x80) {
    return {large_piece_sizes[byte % 8], false};
  }
  return {1 + std::size_t{byte} % 64, byte >= 0x40};
}

std::string long_input(std::string_view header, std::string_view rest, std::size_t most) {
  const auto byte = [&header](std::size_t i) { return static_cast<unsigned char>(header[i]); };
  const long long count = static_cast<long long>(counts[byte(0) % 16] * (1 + (byte(0) >> 4 & 3))) +
                          static_cast<signed char>(byte(1));
  const std::string_view taken = rest.substr(0, 1 + byte(2) % 32);
  std::string pattern(taken);
  if ((byte(2) & 0x80) != 0) {
    for (char& c : pattern) {
      if (std::string_view(classic_white_space).find(c) == std::string_view::npos) {
        c = static_cast<char>('0' + (c & 1));
      }
    }
  }
  if ((byte(2) & 0x40) != 0) {
    pattern += ' ';
  }
  std::string input;
  for (long long i = 0; i < count && input.size() + pattern.size() <= most; ++i) {
    input += pattern;
  }
  input += rest.substr(taken.size());
  return input;
}

// Memory for pieces of each size, after readable_before bytes of binary
// digits, which the stream must not take for its own.
class piece_memory {
 public:
  scannable_bytes copy(std::string_view piece) {
    std::unique_ptr<char[]>& memory = memory_[piece.size()];
    if (!memory) {
      memory.reset(new char[before + piece.size()]);
      std::memset(memory.get(), '1', before);
    }
    std::memcpy(memory.get() + before, piece.data(), piece.size());
    return scannable({memory.get() + before, piece.size()}, memory.get());
  }

 private:
  static constexpr std::size_t before = scannable_bytes::readable_before;
  std::map<std::size_t, std::unique_ptr<char[]>> memory_;
};

plain_decryption decrypt_in_pieces(std::string_view input, unsigned char shift, piece_sizes sizes,
                                   vector_unit unit, piece_memory& memory) {
  redirected_console console("");
  numeral_stream stream = numeral_stream_for_shift(shift, numeral_kernels_on(unit));
  for (std::size_t at = 0; at < input.size();) {
    const std::string_view piece = input.substr(at, sizes.size_of_next());
    decrypt_numerals(stream, memory.copy(piece));
    at += piece.size();
  }
  const numeral_stream_end end = finish_decrypting(stream);
  return {console.output(), end.not_numerals, end.first_not_numeral};
}

std::string difference(const plain_decryption& got, const plain_decryption& expected) {
  if (got.bytes != expected.bytes) {
    const auto differ = std::mismatch(got.bytes.begin(), got.bytes.end(), expected.bytes.begin(),
                                      expected.bytes.end());
    return std::to_string(got.bytes.size()) + " bytes written, the plain reading " +
           std::to_string(expected.bytes.size()) + ", the first difference at byte " +
           std::to_string(differ.first - got.bytes.begin());
  }
  return std::to_string(got.not_numerals) + " not numerals, the first " +
         quoted_plainly(got.first_not_numeral) + "; the plain reading " +
         std::to_string(expected.not_numerals) + ", " + quoted_plainly(expected.first_not_numeral);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::ios::sync_with_stdio(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < header_size) {
    return 0;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto shift = static_cast<unsigned char>(bytes[0]);
  const piece_sizes sizes = piece_sizes_of(static_cast<unsigned char>(bytes[1]));
  std::string input(bytes.substr(header_size));
  if (static_cast<unsigned char>(bytes[2]) >= 0xC0 && size > header_size + long_header_size) {
    const std::size_t most = sizes.largest < 4095 ? std::size_t{192} << 10 : std::size_t{320} << 10;
    input = long_input(bytes.substr(header_size - 1, 1 + long_header_size),
                       bytes.substr(header_size + long_header_size), most);
  }
  const plain_decryption expected = decrypt_plainly(input, shift);
  piece_memory memory;
  for (const vector_unit unit : vector_units_here()) {
    const plain_decryption got = decrypt_in_pieces(input, shift, sizes, unit, memory);
    if (got.bytes != expected.bytes || got.not_numerals != expected.not_numerals ||
        got.first_not_numeral != expected.first_not_numeral) {
      std::fprintf(stderr, "%s, %zu bytes in pieces of up to %zu: %s\n",
                   std::string(vector_unit_name(unit)).c_str(), input.size(), sizes.largest,
                   difference(got, expected).c_str());
      std::abort();
    }
  }
  return 0;
}
