#include "numeral_writer.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>
#include <iostream>

#include "binary_numerals.h"
#include "numerals_avx512.h"
#include "output_buffer.h"

namespace {

// A result line may be as long as the text it comes from, so it leaves in
// chunks rather than being held whole; a chunk of the output buffer's size
// goes out whole without a copy into it.
constexpr std::size_t chunk_size = output_buffer::default_buffer_size;

// The digits of an int in decimal-digit form: ten at most.
constexpr int group_digits = 10;

// Writes the numeral of `value` at `out` and returns its end. An int in
// decimal-digit form holds ten binary digits, so a larger value is written
// ten digits at a time, most significant group first, each group after the
// first filled out with zeros in front. Every line of text under a new key
// builds 256 of them, so they go straight where they are kept.
char* put_numeral(char* out, long long value) {
  if (value <= 1023) {
    const int digits = Decimal_to_Binary(static_cast<int>(std::max(value, 0LL)));
    return std::to_chars(out, out + group_digits, digits).ptr;
  }
  out = put_numeral(out, value / 1024);
  char* const group_end = out + group_digits;
  char* const digits_end =
      std::to_chars(out, group_end, Decimal_to_Binary(static_cast<int>(value % 1024))).ptr;
  const auto count = static_cast<std::size_t>(digits_end - out);
  std::memmove(group_end - count, out, count);
  std::memset(out, '0', group_digits - count);
  return group_end;
}

// Under one key every byte value has one numeral, so each is worked out once
// per command rather than once per byte of a text that may be very long.
void fill_entries(std::array<numeral_entry, 256>& entries, char sign, int amount,
                  [[maybe_unused]] const lost_codes& lost) {
  for (std::size_t byte = 0; byte < entries.size(); ++byte) {
    // A byte's code is its value as a signed 8-bit number, as intended here.
    const long long code = static_cast<signed char>(byte);  // NOLINT(bugprone-signed-char-misuse)
    // Wider than int, so that no amount can overflow.
    const long long shifted = sign == '-' ? code - amount : code + amount;
    char* const begin = entries[byte].bytes.data();
    char* end = put_numeral(begin, shifted);
    *end++ = ' ';
    entries[byte].size = static_cast<std::size_t>(end - begin);
    // A numeral 0 decrypts to the byte whose code was shifted to 0.
    assert(is_lost(static_cast<int>(code), lost) == (shifted < 0 && shifted % 256 != 0));
  }
}

// Writes what the chunk holds and empties it; false once standard output has
// failed, so that a command stops instead of working for nobody.
bool write_chunk(numeral_writer& writer) {
  std::cout.write(writer.chunk.get(), static_cast<std::streamsize>(writer.used));
  writer.used = 0;
  writer.writing = static_cast<bool>(std::cout);
  return writer.writing;
}

// Each byte's entry is copied as `width` whole bytes, at least its numeral
// and space, and the next one is copied over what lies past them.
template <std::size_t width>
void add_numerals(numeral_writer& writer, std::string_view text) {
  assert(writer.copied_width == width);
  // Held here, since the stores to the chunk, as bytes, might otherwise
  // change it, and it would be loaded again for each byte: 64 MiB took
  // 1.3x the floor's time with that load, 1.2x without.
  char* const chunk = writer.chunk.get();
  std::size_t used = writer.used;
  for (const char byte : text) {
    const numeral_entry& entry = writer.entries[static_cast<unsigned char>(byte)];
    // The chunk has room for one entry's width past its size.
    assert(used < chunk_size);
    std::memcpy(chunk + used, entry.bytes.data(), width);
    used += entry.size;
    if (used >= chunk_size) {
      writer.used = used;
      if (!write_chunk(writer)) {
        return;
      }
      used = 0;
    }
  }
  writer.used = used;
}

// Most keys keep every numeral within 15 digits, and one 16-byte copy per
// byte is much cheaper than copying the widest entry there can be: 64 MiB
// took 1.6x as long to encrypt with the widest copy.
constexpr std::size_t narrow_width = 16;

// Sixteen bytes of text at a time, their numerals worked out on the vector
// unit rather than copied from the table, while sixteen are left; enough
// blocks at once to fill the chunk, whose room past its size takes what a
// block may write over it. False once standard output has failed.
bool add_numerals_by_sixteen_bytes(numeral_writer& writer, std::string_view& text) {
  assert(writer.copied_width == narrow_width && writer.unit == vector_unit::avx512);
  char* const chunk = writer.chunk.get();
  std::size_t used = writer.used;
  while (text.size() >= 16) {
    assert(used < chunk_size);
    const std::size_t blocks =
        std::min(text.size() / 16, (chunk_size - used + avx512_numerals_per_sixteen_bytes - 1) /
                                       avx512_numerals_per_sixteen_bytes);
    used = static_cast<std::size_t>(
        avx512_numerals_of_text(text.data(), blocks, writer.narrow_shift, chunk + used) - chunk);
    text.remove_prefix(16 * blocks);
    if (used >= chunk_size) {
      writer.used = used;
      if (!write_chunk(writer)) {
        return false;
      }
      used = 0;
    }
  }
  writer.used = used;
  return true;
}

// What a chunk needs past its size: a numeral copied whole, or the room a
// vector unit's block needs, its stores included.
std::size_t chunk_overhang(const numeral_writer& writer) {
  if (writer.unit == vector_unit::avx512) {
    return std::max(writer.copied_width, avx512_numerals_per_sixteen_bytes);
  }
  return writer.copied_width;
}

}  // namespace

numeral_writer numeral_writer_for_key(char sign, int amount, vector_unit unit) {
  assert(sign == '+' || sign == '-');
  numeral_writer writer;
  writer.unit = unit;
  const long long shift = sign == '-' ? -static_cast<long long>(amount) : amount;
  writer.narrow_shift = static_cast<int>(std::clamp(shift, -256LL, 32640LL));
  writer.lost = lost_codes_for_key(sign, amount);
  fill_entries(writer.entries, sign, amount, writer.lost);
  const bool all_narrow =
      std::all_of(writer.entries.begin(), writer.entries.end(),
                  [](const numeral_entry& entry) { return entry.size <= narrow_width; });
  writer.copied_width = all_narrow ? narrow_width : numeral_capacity;
  assert(std::all_of(writer.entries.begin(), writer.entries.end(),
                     [&writer](const numeral_entry& entry) {
                       return entry.size >= 2 && entry.size <= writer.copied_width;
                     }));
  // Left as it comes: every byte written out is copied in first.
  writer.chunk.reset(new char[chunk_size + chunk_overhang(writer)]);
  return writer;
}

void write_numerals(numeral_writer& writer, std::string_view text) {
  if (!writer.writing) {
    return;
  }
  writer.lost_count += count_lost_bytes(text, writer.lost);
  if (avx512_kernels_built && writer.unit == vector_unit::avx512 &&
      writer.copied_width == narrow_width && !add_numerals_by_sixteen_bytes(writer, text)) {
    return;
  }
  if (writer.copied_width == narrow_width) {
    add_numerals<narrow_width>(writer, text);
  } else {
    add_numerals<numeral_capacity>(writer, text);
  }
}

std::uint64_t finish_numerals(numeral_writer& writer) {
  if (writer.writing) {
    write_chunk(writer);
  }
  return writer.lost_count;
}
