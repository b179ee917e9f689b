// Encrypts a text under any key, through the encrypt command, and through
// the numeral writer on every vector unit the CPU has, and requires exactly
// a plain formatting of each shifted code as a binary numeral, and the
// count, and the command's warning, of the bytes shifted below 0 that won't
// come back.
//
// Its bytes are a key and a text as key_and_text.h says. Where the text's
// first byte has its top bit set, its first three bytes make the rest, the
// pattern, into a long text that ends on a boundary of the 64 KiB chunks
// the numerals leave in, or a few bytes either side:
//   1: with numerals of w = 2 + (byte % 32) bytes each, 65536 / w bytes of
//      text (rounded up) fill a chunk; times 1 to 3 (bits 5 and 6);
//   2: plus this byte as a signed offset;
//   3: the size of the pieces the text is read in, as the input's blocks
//      cut it (byte % 8 chooses).
// Otherwise the text is read in pieces of 61 bytes.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "cipher_commands.h"
#include "dialogue_texts.h"
#include "key_and_text.h"
#include "numeral_writer.h"
#include "output_buffer.h"
#include "plain_readings.h"
#include "redirected_console.h"
#include "vector_units.h"

namespace {

constexpr std::size_t long_text_header_size = 3;
constexpr std::size_t output_chunk = output_buffer::default_buffer_size;
constexpr std::size_t piece_sizes[] = {61, 64, 4095, 4096, 8191, 8192, 65536, 262144};

struct text_to_encrypt {
  std::string text;
  std::size_t piece_size = piece_sizes[0];
};

text_to_encrypt long_text(std::string_view header, std::string_view pattern) {
  const auto byte = [&header](std::size_t i) { return static_cast<unsigned char>(header[i]); };
  const std::size_t numeral_size = 2 + byte(0) % 32;
  const std::size_t filling = (output_chunk + numeral_size - 1) / numeral_size;
  const long long count = static_cast<long long>(filling * (1 + std::min((byte(0) >> 5) & 3, 2))) +
                          static_cast<signed char>(header[1]);
  text_to_encrypt made{std::string(), piece_sizes[byte(2) % 8]};
  if (pattern.empty() || count <= 0) {
    return made;
  }
  const auto size = static_cast<std::size_t>(count);
  made.text.reserve(size);
  while (made.text.size() < size) {
    made.text.append(pattern.substr(0, size - made.text.size()));
  }
  return made;
}

text_to_encrypt text_of(const std::string& fuzzed) {
  if (fuzzed.size() < long_text_header_size || static_cast<unsigned char>(fuzzed[0]) < 0x80) {
    return {fuzzed};
  }
  const std::string_view bytes(fuzzed);
  return long_text(bytes.substr(0, long_text_header_size), bytes.substr(long_text_header_size));
}

// Each byte's numeral, formatted plainly once per key and byte value rather
// than once per byte of a long text, and only for the values the text holds.
struct plain_numerals {
  char sign;
  std::int32_t amount;
  std::array<std::string, 256> known{};

  const std::string& of(char byte) {
    std::string& numeral = known[static_cast<unsigned char>(byte)];
    if (numeral.empty()) {
      const long long code = static_cast<signed char>(byte);
      numeral = binary_numeral(sign == '+' ? code + amount : code - amount) + ' ';
    }
    return numeral;
  }
};

[[noreturn]] void fail(std::string_view path, char sign, std::int32_t amount, std::size_t size,
                       std::size_t piece_size) {
  std::fprintf(stderr,
               "%s, key %c %d, %zu bytes of text written in pieces of %zu: the numerals or the "
               "count of lost bytes differ\n",
               std::string(path).c_str(), sign, amount, size, piece_size);
  std::abort();
}

// The numerals of `text` as the writer writes them on `unit`, in pieces of
// `piece_size` bytes, and its count of lost bytes.
std::uint64_t write_on(vector_unit unit, char sign, std::int32_t amount, std::string_view text,
                       std::size_t piece_size) {
  const numeral_writer_handle writer =
      numeral_writer_for_key(sign, amount, numeral_kernels_on(unit));
  for (std::size_t at = 0; at < text.size(); at += piece_size) {
    write_numerals(*writer, text.substr(at, piece_size));
  }
  return finish_numerals(*writer);
}

bool plainly_lost(char sign, std::int32_t amount, char byte) {
  const long long code = static_cast<signed char>(byte);
  const long long shifted = sign == '+' ? code + amount : code - amount;
  return shifted < 0 && shifted % 256 != 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::ios::sync_with_stdio(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dialogue_texts;
  const std::optional<key_and_text> fuzzed = key_and_text_of(data, size);
  if (!fuzzed) {
    return 0;
  }
  const char sign = fuzzed->sign;
  const std::int32_t amount = fuzzed->amount;
  const auto [text, piece_size] = text_of(fuzzed->text);

  plain_numerals numerals{sign, amount};
  std::string expected_numerals;
  std::uint64_t lost = 0;
  for (const char byte : text) {
    expected_numerals += numerals.of(byte);
    lost += plainly_lost(sign, amount, byte) ? 1 : 0;
  }
  const std::string expected_errors =
      lost == 0 ? "" : lost_warning(std::to_string(lost) + (lost == 1 ? " byte" : " bytes"));
  {
    redirected_console console(
        std::string(1, sign) + " " + std::to_string(amount) + "\n" + text + "\n",
        redirected_console::whole, piece_size, "\n");
    encryption_word_of_ASCII();
    if (console.output() !=
            encrypt_key_prompt + encrypt_text_prompt + expected_numerals + line_end ||
        console.errors() != expected_errors) {
      fail("the encrypt command", sign, amount, text.size(), piece_size);
    }
  }
  for (const vector_unit unit : vector_units_here()) {
    redirected_console console("");
    if (write_on(unit, sign, amount, text, piece_size) != lost ||
        console.output() != expected_numerals) {
      fail(vector_unit_name(unit), sign, amount, text.size(), piece_size);
    }
  }
  return 0;
}
