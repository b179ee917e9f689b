#include "numeral_writer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <iostream>
#include <memory>
#include <span>

#include "binary_numerals.h"
#include "lost_bytes.h"
#include "output_buffer.h"
#include "shift_key.h"

// The longest entry: 32 binary digits, since a code shifted by any int
// amount stays below 2^32, and the space after them.
constexpr std::size_t numeral_capacity = 40;

struct numeral_entry {
  std::array<char, numeral_capacity> bytes;
  std::size_t size;  // of the numeral and its space
};

// The entries of the 256 codes from -128 up.
using code_entries = std::array<numeral_entry, 256>;

struct numeral_writer {
  // The entry of each code under the key, at [code] for codes from -128 to
  // 127: in `own`, or in the table of small values that most keys share.
  const numeral_entry* entry_of_code;
  code_entries own;
  // How many bytes of an entry are copied for each byte of text: at least
  // the longest numeral and its space.
  std::size_t copied_width;
  const numeral_kernels* kernels;
  // What the key adds to a code, within -256 and 32640, where no numeral
  // has more than fifteen digits, for a kernel to work them out.
  int narrow_shift;
  lost_codes lost;
  // The numerals not yet written.
  std::unique_ptr<char[]> chunk;
  std::size_t used = 0;
  std::uint64_t lost_count = 0;  // in the texts written
  bool writing = true;           // until standard output fails
};

namespace {

// A result line may be as long as the text it comes from, so it leaves in
// chunks rather than being held whole; a chunk of the output buffer's size
// for pipes goes out whole without a copy into it, and a file's larger
// buffer gathers them.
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

// The entries of the values from lowest_shared_value to highest, made as
// fill_entries makes them, shared by every key that shifts each code into
// them: such a key costs no work before its first byte. 100,000 short
// encryptions under + 3 took 1.73x as long to a file filling a table for
// each key; 64 MiB under one key took the same (Xeon, Skylake-SP).
constexpr int lowest_shared_value = -256;
constexpr int highest_shared_value = 511;

constexpr numeral_entry entry_of_small_value(int value) {
  numeral_entry entry{};
  // A value below 0 is written as 0, as put_numeral writes it; unsigned,
  // so that no shift meets a negative value.
  const auto shown = static_cast<unsigned>(std::max(value, 0));
  int digits = 1;
  while (digits < 31 && (shown >> digits) != 0) {
    ++digits;
  }
  for (int digit = 0; digit < digits; ++digit) {
    const bool one = ((shown >> (digits - 1 - digit)) & 1U) != 0;
    entry.bytes[static_cast<std::size_t>(digit)] = one ? '1' : '0';
  }
  entry.bytes[static_cast<std::size_t>(digits)] = ' ';
  entry.size = static_cast<std::size_t>(digits) + 1;
  return entry;
}

using shared_entries = std::array<numeral_entry, highest_shared_value - lowest_shared_value + 1>;

constexpr shared_entries entries_of_small_values() {
  shared_entries entries{};
  for (std::size_t at = 0; at != entries.size(); ++at) {
    entries[at] = entry_of_small_value(static_cast<int>(at) + lowest_shared_value);
  }
  return entries;
}

constexpr shared_entries shared_entries_of_small_values = entries_of_small_values();

// The shared entries of the codes under `shift`, or nullptr where some code's
// value is outside them.
const numeral_entry* shared_entries_under(long long shift) {
  if (shift - 128 < lowest_shared_value || shift + 127 > highest_shared_value) {
    return nullptr;
  }
  return shared_entries_of_small_values.data() + (shift - lowest_shared_value);
}

// Under one key every byte value has one numeral, so each is worked out once
// per command rather than once per byte of a text that may be very long.
void fill_entries(numeral_writer& writer, long long shift) {
  for (std::size_t at = 0; at < writer.own.size(); ++at) {
    const long long code = static_cast<long long>(at) - 128;
    const long long shifted = code + shift;
    numeral_entry& entry = writer.own[at];
    char* const begin = entry.bytes.data();
    char* end = put_numeral(begin, shifted);
    *end++ = ' ';
    entry.size = static_cast<std::size_t>(end - begin);
    // A numeral 0 decrypts to the byte whose code was shifted to 0.
    assert(is_lost(static_cast<int>(code), writer.lost) == (shifted < 0 && shifted % 256 != 0));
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
  const numeral_entry* const entry_of_code = writer.entry_of_code;
  for (const char byte : text) {
    // A byte's code is its value as a signed 8-bit number, as intended here.
    const numeral_entry& entry =
        entry_of_code[static_cast<signed char>(byte)];  // NOLINT(bugprone-signed-char-misuse)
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

// Sixteen bytes of text at a time, their numerals worked out by the unit's
// kernel rather than copied from the table, while sixteen are left; enough
// blocks at once to fill the chunk, whose room past its size takes what a
// block may write over it. False once standard output has failed.
bool add_numerals_by_sixteen_bytes(numeral_writer& writer, std::string_view& text) {
  const numeral_kernels& kernels = *writer.kernels;
  assert(writer.copied_width == narrow_width && kernels.numerals_of_sixteen_bytes != nullptr);
  const std::size_t room = kernels.room_per_sixteen_bytes;
  char* const chunk = writer.chunk.get();
  std::size_t used = writer.used;
  while (text.size() >= 16) {
    assert(used < chunk_size);
    const std::size_t blocks = std::min(text.size() / 16, (chunk_size - used + room - 1) / room);
    used = static_cast<std::size_t>(
        kernels.numerals_of_sixteen_bytes(text.data(), blocks, writer.narrow_shift, chunk + used) -
        chunk);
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

}  // namespace

void numeral_writer_release::operator()(numeral_writer* writer) const {
  delete writer;
}

numeral_writer_handle numeral_writer_for_key(char sign, int amount,
                                             const numeral_kernels& kernels) {
  const long long shift = shift_of(sign, amount);
  numeral_writer_handle writer(new numeral_writer);
  writer->kernels = &kernels;
  writer->narrow_shift = static_cast<int>(std::clamp(shift, -256LL, 32640LL));
  writer->lost = lost_codes_for_key(sign, amount);
  writer->entry_of_code = shared_entries_under(shift);
  if (writer->entry_of_code == nullptr) {
    fill_entries(*writer, shift);
    writer->entry_of_code = writer->own.data() + 128;
  }
  const std::span<const numeral_entry, 256> entries(writer->entry_of_code - 128, 256);
  const bool all_narrow =
      std::all_of(entries.begin(), entries.end(),
                  [](const numeral_entry& entry) { return entry.size <= narrow_width; });
  writer->copied_width = all_narrow ? narrow_width : numeral_capacity;
  assert(std::all_of(entries.begin(), entries.end(), [&writer](const numeral_entry& entry) {
    return entry.size >= 2 && entry.size <= writer->copied_width;
  }));
  // Past its size, a chunk takes a numeral copied whole, or what a block of
  // the kernel's may write. Left as it comes: every byte written out is
  // copied in first.
  writer->chunk.reset(
      new char[chunk_size + std::max(writer->copied_width, kernels.room_per_sixteen_bytes)]);
  return writer;
}

void write_numerals(numeral_writer& writer, std::string_view text) {
  if (!writer.writing) {
    return;
  }
  writer.lost_count += count_lost_bytes(text, writer.lost);
  if (writer.kernels->numerals_of_sixteen_bytes != nullptr && writer.copied_width == narrow_width &&
      !add_numerals_by_sixteen_bytes(writer, text)) {
    return;
  }
  if (writer.copied_width == narrow_width) {
    add_numerals<narrow_width>(writer, text);
  } else {
    add_numerals<numeral_capacity>(writer, text);
  }
}

void write_held_numerals(numeral_writer& writer) {
  if (writer.writing) {
    write_chunk(writer);
  }
}

std::uint64_t finish_numerals(numeral_writer& writer) {
  write_held_numerals(writer);
  return writer.lost_count;
}
