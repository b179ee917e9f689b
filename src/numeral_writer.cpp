#include "numeral_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <iostream>
#include <memory>

#include "lost_bytes.h"
#include "output_buffer.h"
#include "shift_key.h"

// The longest entry: 32 binary digits, since a code shifted by any int
// amount stays below 2^32, and the space after them.
constexpr std::size_t numeral_capacity = 40;

struct numeral_entry {
  std::array<char, numeral_capacity> bytes;
  std::size_t size;  // of the numeral and its space; 0 until it is first needed
};

struct numeral_writer {
  std::array<numeral_entry, 256> entries;
  // How many bytes of an entry are copied for each byte of text: at least
  // the longest numeral and its space.
  std::size_t copied_width;
  long long shift;  // what the key adds to a code
  // The bytes of text whose entries were looked over before they were
  // written, until every entry is filled.
  std::size_t looked_over = 0;
  bool all_filled = false;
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
// goes out whole without a copy into it.
constexpr std::size_t chunk_size = output_buffer::default_buffer_size;

// Writes the numeral of `value`, below 2^32, at `out` and returns its end:
// its binary digits from the highest set one down, or 0 where it is 0 or
// less. Bit by bit rather than through an int in decimal-digit form, ten
// digits at a time: 100,000 commands of 8 to 24 bytes took 1.1x as long
// that way.
char* put_numeral(char* out, long long value) {
  assert(value < (1LL << 32));
  const auto bits = static_cast<std::uint32_t>(std::max(value, 0LL));
  for (int digit = std::max(static_cast<int>(std::bit_width(bits)), 1) - 1; digit >= 0; --digit) {
    *out++ = static_cast<char>('0' + ((bits >> digit) & 1U));
  }
  return out;
}

// Under one key every byte value has one numeral, so each is worked out once
// per command rather than once per byte of a text that may be very long; and
// only once a byte of that value comes, since a short line needs a handful
// of the 256: 100,000 commands of 8 to 24 bytes took 1.8x as long with all
// 256 worked out for each.
void fill_entry(numeral_writer& writer, numeral_entry& entry, char byte) {
  // A byte's code is its value as a signed 8-bit number, as intended here.
  const long long code = static_cast<signed char>(byte);  // NOLINT(bugprone-signed-char-misuse)
  const long long shifted = code + writer.shift;
  char* const begin = entry.bytes.data();
  char* end = put_numeral(begin, shifted);
  *end++ = ' ';
  entry.size = static_cast<std::size_t>(end - begin);
  assert(entry.size >= 2 && entry.size <= writer.copied_width);
  // A numeral 0 decrypts to the byte whose code was shifted to 0.
  assert(is_lost(static_cast<int>(code), writer.lost) == (shifted < 0 && shifted % 256 != 0));
}

// Past this many bytes of text under one key, every entry is filled at
// once, since by then most would be, and looking over each byte's entry
// first would cost more than filling the rest.
constexpr std::size_t text_filling_all = 4096;

// Fills the entries that `text` needs before it is written, so that the
// loop over a long text needs no test of each byte's entry: with that
// test, the 64 MiB line took 1.15x as long.
void fill_entries_for(numeral_writer& writer, std::string_view text) {
  if (writer.all_filled) {
    return;
  }
  writer.looked_over += text.size();
  if (writer.looked_over < text_filling_all) {
    for (const char byte : text) {
      numeral_entry& entry = writer.entries[static_cast<unsigned char>(byte)];
      if (entry.size == 0) {
        fill_entry(writer, entry, byte);
      }
    }
    return;
  }
  for (std::size_t value = 0; value < writer.entries.size(); ++value) {
    numeral_entry& entry = writer.entries[value];
    if (entry.size == 0) {
      fill_entry(writer, entry, static_cast<char>(value));
    }
  }
  writer.all_filled = true;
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
    assert(entry.size != 0 && "an entry written before it was filled");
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
constexpr long long narrow_shift_limit = (1LL << (narrow_width - 1)) - 1 - 127;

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
  for (numeral_entry& entry : writer->entries) {
    entry.size = 0;
  }
  writer->shift = shift;
  writer->kernels = &kernels;
  writer->narrow_shift = static_cast<int>(std::clamp(shift, -256LL, 32640LL));
  writer->lost = lost_codes_for_key(sign, amount);
  // The widest numeral is that of the largest code, 127, shifted: within
  // fifteen digits, and its space, where that stays below 2^15.
  writer->copied_width = shift <= narrow_shift_limit ? narrow_width : numeral_capacity;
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
  fill_entries_for(writer, text);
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
