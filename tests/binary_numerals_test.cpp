#include "binary_numerals.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

TEST(DecimalToBinary, WritesBinaryDigitsAsDecimalDigits) {
  const struct {
    int value;
    int numeral;
  } cases[] = {
      {65, 1000001},
      {1, 1},
      {2, 10},
      {0, 0},
      {97, 1100001},
      {98, 1100010},
      {99, 1100011},
      {-1, 0},
      {INT_MIN, 0},
      {1023, 1111111111},
      // Past ten binary digits only the low ten fit.
      {1024, 0},
      {2000, 1111010000},
      {INT_MAX, 1111111111},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decimal_to_Binary(c.value), c.numeral) << "value " << c.value;
  }
}

TEST(BinaryToDecimal, ReadsDigitsMostSignificantFirst) {
  const struct {
    std::string digits;
    int value;
  } cases[] = {
      {"1000001", 65},
      {"1001000", 72},
      {"", 0},
      {"0001", 1},
      {"1x1", 5},  // anything but '1' is a zero digit
      {"2", 0},
      {std::string(31, '1'), INT_MAX},
      // Past 32 digits the low 32 bits are kept.
      {"1" + std::string(31, '0'), INT_MIN},
      {"1" + std::string(32, '0') + "1000001", 65},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Binary_to_Decimal(c.digits), c.value) << "digits " << c.digits;
  }
}

TEST(BinaryNumerals, EveryNumeralUpTo1023ConvertsBack) {
  for (int value = 0; value <= 1023; ++value) {
    EXPECT_EQ(Binary_to_Decimal(std::to_string(Decimal_to_Binary(value))), value);
  }
}

// The numerals are defined by sums of powers in double precision, truncated
// to int after each addition; wherever those sums fit an int the integer
// arithmetic must agree with them exactly.
int decimal_to_binary_by_powers(int value) {
  int result = 0;
  for (int position = 0; value > 0; value /= 2, ++position) {
    result = static_cast<int>(result + value % 2 * std::pow(10.0, position));
  }
  return result;
}

int binary_to_decimal_by_powers(const std::string& digits) {
  const auto n = static_cast<int>(digits.size());
  int sum = 0;
  for (int i = 0; i < n; ++i) {
    if (digits[i] == '1') {
      sum = static_cast<int>(sum + std::pow(2.0, n - 1 - i));
    }
  }
  return sum;
}

TEST(BinaryNumerals, AgreeWithTheSumsOfPowers) {
  for (int value = -5; value <= 1023; ++value) {
    EXPECT_EQ(Decimal_to_Binary(value), decimal_to_binary_by_powers(value)) << value;
  }
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    // Up to 31 significant digits behind some leading zeros stays below 2^31.
    std::string digits(random() % 4, '0');
    const auto length = random() % 32;
    for (unsigned d = 0; d < length; ++d) {
      digits += "01x"[random() % 3];
    }
    EXPECT_EQ(Binary_to_Decimal(digits), binary_to_decimal_by_powers(digits)) << digits;
  }
}

// Every length, up to and past 32 digits, must give the plain definition
// modulo 2^32.
TEST(BinaryToDecimal, EveryLengthWrapsModulo2To32) {
  std::mt19937 random(11);
  for (int length = 0; length <= 70; ++length) {
    for (int round = 0; round < 50; ++round) {
      std::string digits;
      std::uint32_t expected = 0;
      for (int d = 0; d < length; ++d) {
        digits += "0011x\xb1"[random() % 6];
        expected = expected * 2 + (digits.back() == '1' ? 1 : 0);
      }
      EXPECT_EQ(Binary_to_Decimal(digits), static_cast<int>(expected)) << digits;
    }
  }
}

}  // namespace
