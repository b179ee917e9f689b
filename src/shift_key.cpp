#include "shift_key.h"

#include <cassert>
#include <iostream>

#include "console_input.h"

shift_key read_shift_key() {
  const char sign = short_input_char();
  const bool sign_read = !std::cin.fail();
  const int amount = short_input_int();
  if (!sign_read || !std::cin.fail()) {
    return {sign, amount, amount_fault::none, sign_read};
  }
  if (amount == 0 && std::cin.eof()) {
    return {sign, amount, amount_fault::none, false};  // no digits before the end
  }
  return {sign, amount, amount == 0 ? amount_fault::not_a_number : amount_fault::out_of_range,
          true};
}

long long shift_of(char sign, int amount) {
  assert(sign == '+' || sign == '-');
  return sign == '-' ? -static_cast<long long>(amount) : amount;
}

// Only the shift's low eight bits reach a byte, and negating them modulo
// 256 undoes it.
unsigned char undoing_shift_of(char sign, int amount) {
  return static_cast<unsigned char>(-shift_of(sign, amount));
}
