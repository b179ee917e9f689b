#include "numeral_list.h"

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

void add_word(numeral_list& list, std::string word) {
  if (word.find_first_not_of("01") != std::string::npos && list.not_numerals++ == 0) {
    list.first_not_numeral = word.substr(0, first_not_numeral_size);
  }
  list.low_bytes.push_back(static_cast<char>(Binary_to_Decimal(std::move(word))));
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
    add_word(list, short_input_string_word());
  }
}

}  // namespace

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
