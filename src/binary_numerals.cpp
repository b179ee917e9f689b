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

// The word comes by value, as its callers hand it over, moved.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
int Binary_to_Decimal(std::string digits) {
  std::uint32_t value = 0;  // wraps; only the low 32 bits are kept
  for (const char digit : digits) {
    // A numeral's value, digit by digit, reads plainest as this loop.
    // cppcheck-suppress useStlAlgorithm
    value = value * 2 + (digit == '1' ? 1 : 0);
  }
  return static_cast<int>(value);
}
