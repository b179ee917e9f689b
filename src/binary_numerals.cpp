#include "binary_numerals.h"

#include <cstdint>

int Decimal_to_Binary(int value) {
  int numeral = 0;
  // Unsigned, so that the step past the tenth digit wraps instead of
  // overflowing; that place value is never used.
  unsigned place = 1;
  for (int digits = 0; value > 0 && digits < 10; ++digits, value /= 2, place *= 10) {
    numeral += static_cast<int>(static_cast<unsigned>(value % 2) * place);
  }
  return numeral;
}

int Binary_to_Decimal(std::string digits) {
  std::uint32_t value = 0;  // wraps modulo 2^32 on long numerals
  for (const char digit : digits) {
    value = value * 2 + (digit == '1' ? 1 : 0);
  }
  return static_cast<int>(value);
}
