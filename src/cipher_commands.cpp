#include "cipher_commands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "binary_numerals.h"
#include "byte_blocks.h"
#include "console_input.h"
#include "diagnostics.h"
#include "input_buffer.h"
#include "line_ends.h"
#include "output_buffer.h"
#include "shift_key.h"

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

// The longest entry: 32 binary digits, since a code shifted by any int
// amount stays below 2^32, and the space after them.
constexpr std::size_t numeral_capacity = 40;

struct numeral_text {
  std::array<char, numeral_capacity> bytes;
  // The size of the numeral and its space in the low 32 bits, and in the
  // high 32 bits 1 where the byte won't decrypt back: its shifted code is
  // below 0, so its numeral is 0, which decrypts to the byte whose code was
  // shifted to 0, unless 256 divides the difference. One addition per byte
  // then both moves along the chunk and counts the bytes lost.
  std::uint64_t size_and_lost;
};

constexpr std::uint64_t one_lost = std::uint64_t{1} << 32;

// Under one key every byte value has one numeral, so each is worked out once
// per command rather than once per byte of a text that may be very long.
std::array<numeral_text, 256> numerals_for_key(char sign, int amount) {
  std::array<numeral_text, 256> numerals{};
  for (std::size_t byte = 0; byte < numerals.size(); ++byte) {
    // A byte's code is its value as a signed 8-bit number, as intended here.
    const long long code = static_cast<signed char>(byte);  // NOLINT(bugprone-signed-char-misuse)
    // Wider than int, so that no amount can overflow.
    const long long shifted = sign == '-' ? code - amount : code + amount;
    char* const begin = numerals[byte].bytes.data();
    char* end = put_numeral(begin, shifted);
    *end++ = ' ';
    const bool lost = shifted < 0 && shifted % 256 != 0;
    numerals[byte].size_and_lost = static_cast<std::size_t>(end - begin) + (lost ? one_lost : 0);
  }
  return numerals;
}

// The numerals of a text on their way out, a chunk at a time.
struct numeral_chunk {
  std::unique_ptr<char[]> bytes;
  std::uint64_t used_and_lost = 0;  // in the chunk, as an entry holds them
  std::uint64_t lost = 0;           // in the chunks written
  bool writing = true;              // until standard output fails
};

// Writes what the chunk holds and empties it; false once standard output has
// failed, so that a command stops instead of working for nobody.
bool write_numeral_chunk(numeral_chunk& chunk) {
  chunk.lost += chunk.used_and_lost / one_lost;
  const std::size_t used = static_cast<std::uint32_t>(chunk.used_and_lost);
  chunk.used_and_lost = 0;
  std::cout.write(chunk.bytes.get(), static_cast<std::streamsize>(used));
  chunk.writing = static_cast<bool>(std::cout);
  return chunk.writing;
}

// Each byte's entry is copied as width whole bytes, at least its numeral
// and space, and the next one is copied over what lies past them.
template <std::size_t width>
void add_numerals(numeral_chunk& chunk, const char* text, std::size_t size,
                  const std::array<numeral_text, 256>& numerals) {
  std::uint64_t used_and_lost = chunk.used_and_lost;
  for (const char byte : std::string_view(text, size)) {
    const numeral_text& numeral = numerals[static_cast<unsigned char>(byte)];
    std::memcpy(chunk.bytes.get() + static_cast<std::uint32_t>(used_and_lost), numeral.bytes.data(),
                width);
    used_and_lost += numeral.size_and_lost;
    if (static_cast<std::uint32_t>(used_and_lost) >= chunk_size) {
      chunk.used_and_lost = used_and_lost;
      if (!write_numeral_chunk(chunk)) {
        return;
      }
      used_and_lost = 0;
    }
  }
  chunk.used_and_lost = used_and_lost;
}

// Returns how many of the bytes written won't decrypt back.
template <std::size_t width>
std::uint64_t write_numerals_copying(line_in_place& text,
                                     const std::array<numeral_text, 256>& numerals) {
  // Room for one whole entry past the chunk, or for a short text's
  // numerals. A script may encrypt many short lines, so the room is no
  // larger than the text needs, and left as it comes: every byte written
  // out is copied in first.
  const std::size_t size = text.size();
  const std::size_t needed = size < chunk_size / width ? size * width : chunk_size;
  numeral_chunk chunk{std::unique_ptr<char[]>(new char[needed + width])};
  drain_line(text, [&chunk, &numerals](const char* bytes, std::size_t count) {
    if (chunk.writing) {
      add_numerals<width>(chunk, bytes, count, numerals);
    }
    return count;
  });
  if (chunk.writing) {
    write_numeral_chunk(chunk);
  }
  return chunk.lost;
}

// Returns how many bytes of the text won't decrypt back.
std::uint64_t write_numerals(line_in_place& text, char sign, int amount) {
  const std::array<numeral_text, 256> numerals = numerals_for_key(sign, amount);
  // Most keys keep every numeral within 15 digits, and one 16-byte copy per
  // byte is much cheaper than copying the widest entry there can be.
  constexpr std::size_t narrow = 16;
  const bool all_narrow =
      std::all_of(numerals.begin(), numerals.end(), [](const numeral_text& entry) {
        return static_cast<std::uint32_t>(entry.size_and_lost) <= narrow;
      });
  return all_narrow ? write_numerals_copying<narrow>(text, numerals)
                    : write_numerals_copying<numeral_capacity>(text, numerals);
}

// Only a value's low eight bits reach the output, so they are all the list
// keeps: one byte per numeral. Words that are no numerals are counted, to
// tell the user.
struct numeral_list {
  byte_blocks low_bytes;
  std::uint64_t not_numerals = 0;
  std::string first_not_numeral;
};

void add_word(numeral_list& list, std::string word) {
  // A warning shows the start of the first, and whether it went on; the
  // word itself may be as long as the input.
  if (word.find_first_not_of("01") != std::string::npos && list.not_numerals++ == 0) {
    list.first_not_numeral = word.substr(0, dropped_text::kept_size + 1);
  }
  list.low_bytes.push_back(static_cast<char>(Binary_to_Decimal(std::move(word))));
}

// Converts the numerals that lie whole at the start of what `input` holds,
// and tells whether there were any.
bool take_numerals_in_place(input_buffer& input, byte_blocks& low_bytes) {
  const std::string_view unread = input.unread();
  const std::span<char> room = low_bytes.room();
  const numeral_scan scanned = low_bytes_of_spaced_numerals(
      unread.data(), unread.data() + unread.size(), room.data(), room.data() + room.size());
  input.consume(static_cast<std::size_t>(scanned.stop - unread.data()));
  low_bytes.commit(static_cast<std::size_t>(scanned.out - room.data()));
  return scanned.out != room.data();
}

// Numerals mostly stand a single space apart, as encryption writes them.
// Those that lie whole in the input buffer are converted where they lie, and
// each other step goes through the word read, as if all did.
void read_rest_of_line_of_numerals(numeral_list& list) {
  input_buffer* const input = program_input();
  for (;;) {
    if (input != nullptr && take_numerals_in_place(*input, list.low_bytes)) {
      continue;
    }
    if (!line_has_another_word()) {
      return;
    }
    add_word(list, short_input_string_word());
  }
}

numeral_list read_numerals_on_one_line() {
  numeral_list list;
  // Only a failed read gives an empty word, so the stream's state says
  // whether one came.
  std::string first = short_input_string_word();
  if (!std::cin.fail()) {
    add_word(list, std::move(first));
    read_rest_of_line_of_numerals(list);
  }
  return list;
}

// What to add to a byte, modulo 256, to undo the key. Only the amount's low
// eight bits matter, so no amount can overflow.
unsigned char undoing_shift(char sign, int amount) {
  const auto low_bits = static_cast<unsigned char>(amount);
  if (sign == '-') {
    return low_bits;
  }
  if (sign == '+') {
    return static_cast<unsigned char>(-low_bits);
  }
  return 0;
}

// Each block is shifted where it lies and written whole.
void write_shifted(byte_blocks& low_bytes, unsigned char shift) {
  low_bytes.drain([shift](char* bytes, std::size_t count) {
    if (std::cout) {
      for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) + shift);
      }
      std::cout.write(bytes, static_cast<std::streamsize>(count));
    }
    return count;
  });
}

}  // namespace

amount_fault encryption_word_of_ASCII() {
  std::cout
      << "Please enter the encryption key (type '-' or '+' followed by space and the number): ";
  const shift_key key = read_shift_key();
  std::cout << "Please enter the encrypted text word: ";
  const dropped_text after_amount = discard_rest_of_line();
  // The text may be as long as the input; it is taken where it is read to,
  // as short_input_string_line would take it.
  line_in_place text = take_line_in_place();
  std::uint64_t lost = 0;
  if (key.sign == '+' || key.sign == '-') {
    lost = write_numerals(text, key.sign, key.amount);
  } else if (text.size() != 0) {
    std::cout << "Invalid encryption key. Please use '+' or '-'." << end_line;
  }
  std::cout << end_line;
  if (!after_amount.kept.empty()) {
    warn_ignored_after_amount(after_amount);
  }
  if (lost != 0) {
    warn_bytes_lost(lost);
  }
  report_amount_fault(key.fault);
  return key.fault;
}

amount_fault decrypt_word_of_ASCII() {
  std::cout << "Please enter the encrypted binary numbers separated by spaces:";
  numeral_list list = read_numerals_on_one_line();
  std::cout << "Please enter the decrypt key (type '-' or '+' followed by space and the number): ";
  discard_rest_of_line();
  const shift_key key = read_shift_key();
  const bool has_bytes = list.low_bytes.size() != 0;
  write_shifted(list.low_bytes, undoing_shift(key.sign, key.amount));
  std::cout << end_line;
  if (list.not_numerals != 0) {
    warn_not_numerals(list.not_numerals, list.first_not_numeral);
  }
  if (has_bytes && (!key.whole || (key.sign != '+' && key.sign != '-'))) {
    warn_written_unshifted(key);
  }
  report_amount_fault(key.fault);
  return key.fault;
}
