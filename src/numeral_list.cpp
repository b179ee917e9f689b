#include "numeral_list.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "binary_numerals.h"
#include "console_input.h"
#include "diagnostics.h"
#include "input_buffer.h"
#include "numeral_scan.h"

namespace {

// As much of the first word that is no numeral as a warning shows, and one
// byte more.
constexpr std::size_t first_not_numeral_size = quoted_size + 1;

// Only a value's low 32 bits are kept, and the digits before a numeral's
// last 32 don't reach them.
constexpr std::size_t kept_digits = 32;

bool is_binary_digit(char c) {
  return c == '0' || c == '1';
}

// A word as far as its numeral and a warning need it, gathered from the
// pieces it arrives in: a word may be as long as the input.
struct word_held {
  std::string start;        // at most first_not_numeral_size bytes
  std::string last_digits;  // at most kept_digits bytes
  bool has_other_bytes = false;

  void take(std::string_view piece) {
    start.append(piece.substr(0, first_not_numeral_size - start.size()));
    if (piece.size() >= kept_digits) {
      last_digits.assign(piece.substr(piece.size() - kept_digits));
    } else {
      last_digits.append(piece);
      if (last_digits.size() > kept_digits) {
        last_digits.erase(0, last_digits.size() - kept_digits);
      }
    }
    has_other_bytes = has_other_bytes || !std::all_of(piece.begin(), piece.end(), is_binary_digit);
  }
};

// Reads the next word into `list`, and tells whether one came.
bool read_word(numeral_list& list) {
  word_held word;
  if (!read_word_in_pieces([&word](std::string_view piece) { word.take(piece); })) {
    return false;
  }
  if (word.has_other_bytes && list.not_numerals++ == 0) {
    list.first_not_numeral = std::move(word.start);
  }
  list.low_bytes.push_back(static_cast<char>(Binary_to_Decimal(std::move(word.last_digits))));
  return true;
}

// Converts the numerals that lie whole at the start of what `input` holds,
// and tells whether there were any.
bool take_numerals_in_place(input_buffer& input, byte_blocks& low_bytes) {
  const scannable_bytes unread = input.unread_to_scan();
  const std::span<char> room = low_bytes.room();
  const numeral_scan scanned =
      low_bytes_of_spaced_numerals(unread, room.data(), room.data() + room.size());
  // Taken as the word read would take them, the numerals leave the stream's
  // state as it is, but only while the stream is good (a word that ran into
  // the end of input leaves nothing here) and a byte that ends a word
  // follows them.
  assert(std::cin.good() || unread.bytes().empty());
  assert(scanned.stop == unread.bytes().data() ||
         (scanned.stop != unread.bytes().data() + unread.bytes().size() && *scanned.stop == ' '));
  input.consume(static_cast<std::size_t>(scanned.stop - unread.bytes().data()));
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
    read_word(list);
  }
}

}  // namespace

numeral_list read_numerals_on_one_line() {
  numeral_list list;
  if (read_word(list)) {
    read_rest_of_line_of_numerals(list);
  }
  return list;
}

// Each block is shifted where it lies and written whole.
void write_shifted(numeral_list& list, unsigned char shift) {
  list.low_bytes.drain([shift](char* bytes, std::size_t count) {
    if (std::cout) {
      for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) + shift);
      }
      std::cout.write(bytes, static_cast<std::streamsize>(count));
    }
    return count;
  });
}
