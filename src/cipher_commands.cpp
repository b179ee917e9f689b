#include "cipher_commands.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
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
#include "numeral_writer.h"
#include "shift_key.h"

namespace {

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
  // The text may be as long as the input, and nothing in a byte's numeral
  // depends on the bytes after it, so it is encrypted as it arrives.
  std::uint64_t lost = 0;
  if (key.sign == '+' || key.sign == '-') {
    numeral_writer writer = numeral_writer_for_key(key.sign, key.amount);
    read_line_in_pieces([&writer](std::string_view piece) { write_numerals(writer, piece); });
    lost = finish_numerals(writer);
  } else {
    // Told once the text turns out to have a byte, and the rest let go by.
    bool told = false;
    read_line_in_pieces([&told](std::string_view) {
      if (!std::exchange(told, true)) {
        std::cout << "Invalid encryption key. Please use '+' or '-'." << end_line;
      }
    });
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
