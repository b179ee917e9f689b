#include "cipher_commands.h"

#include <cstdint>
#include <iostream>
#include <string_view>
#include <utility>

#include "console_input.h"
#include "diagnostics.h"
#include "line_ends.h"
#include "numeral_list.h"
#include "numeral_writer.h"
#include "shift_key.h"

namespace {

bool shifts(const shift_key& key) {
  return key.sign == '+' || key.sign == '-';
}

// Writes the numerals of the text line under `key` and returns how many of
// its bytes won't decrypt back. The text may be as long as the input, and
// nothing in a byte's numeral depends on the bytes after it, so it is
// encrypted as it arrives.
std::uint64_t encrypt_text_line(const shift_key& key) {
  const numeral_writer_handle writer = numeral_writer_for_key(key.sign, key.amount);
  read_line_in_pieces([&writer](std::string_view piece) { write_numerals(*writer, piece); });
  return finish_numerals(*writer);
}

// Tells that the key can't encrypt, once the text line turns out to have a
// byte, and lets the rest of the line go by.
void refuse_text_line() {
  bool told = false;
  read_line_in_pieces([&told](std::string_view) {
    if (!std::exchange(told, true)) {
      std::cout << "Invalid encryption key. Please use '+' or '-'." << end_line;
    }
  });
}

// What to add to a byte, modulo 256, to undo the key: nothing for a key
// that doesn't shift.
unsigned char undoing_shift(const shift_key& key) {
  return shifts(key) ? undoing_shift_of(key.sign, key.amount) : 0;
}

void report_amount_fault(amount_fault fault) {
  if (fault != amount_fault::none) {
    report_error("key amount",
                 fault == amount_fault::out_of_range ? "out of range" : "not a number");
  }
}

}  // namespace

amount_fault encryption_word_of_ASCII() {
  std::cout
      << "Please enter the encryption key (type '-' or '+' followed by space and the number): ";
  const shift_key key = read_shift_key();
  std::cout << "Please enter the encrypted text word: ";
  const dropped_text after_amount = discard_rest_of_line();
  std::uint64_t lost = 0;
  if (shifts(key)) {
    lost = encrypt_text_line(key);
  } else {
    refuse_text_line();
  }
  std::cout << end_line;

  if (!after_amount.kept.empty()) {
    warn_ignored_after_amount(after_amount.kept, after_amount.cut_short);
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
  const bool has_bytes = !list.low_bytes.empty();
  write_shifted(list, undoing_shift(key));
  std::cout << end_line;

  if (list.not_numerals != 0) {
    warn_not_numerals(list.not_numerals, list.first_not_numeral);
  }
  if (has_bytes && !key.whole) {
    warn_input_ended_before_key();
  } else if (has_bytes && !shifts(key)) {
    warn_sign_neither_plus_nor_minus(key.sign);
  }
  report_amount_fault(key.fault);
  return key.fault;
}
