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

// Numerals standing in memory as encryption writes them are converted where
// they lie; each must give what the word read and Binary_to_Decimal give,
// and the scan must stop, untouched, at the space before the first it
// leaves. Thirty-two bytes follow each case, so that blocks of sixteen
// bytes reach all of it, and each is scanned again behind a few numerals,
// which move where the blocks fall; on every vector unit the CPU has.
TEST(LowBytesOfSpacedNumerals, AgreeWithTheWordReadWhereTheyStop) {
  const std::string after(32, 'x');
  const struct {
    const char* name;
    std::string bytes;
    std::size_t converted;  // numerals, from the start
  } cases[] = {
      {"SevenAndEightDigits", " 1100001 11111111 0 \n", 3},
      {"FifteenDigitsFit", " 111111111111111 1 \n", 2},
      {"SixteenDigitsDoNot", " 1 1111111111111111 1\n", 1},
      // Words that are no numerals are left to the word read, which counts them.
      {"OtherBytesStop", " 1 1x1 1\n", 1},
      {"HighBytesStop",
       " 1 \xb1\xb1"
       "1 1\n",
       1},
      {"OtherByteLastOfFifteenStops", " 10 11111111111111x 1\n", 1},
      {"TwoSpacesStop", " 1  1 1 1\n", 1},
      // Any white space but a single space is left to the word read too.
      {"TabStops", " 1\t1 1 1\n", 0},
      {"ControlByteIsNoEnd",
       " 1\x01"
       "1 1 1\n",
       0},
      {"NoSpaceFirst", "1 1 1 1\n", 0},
      {"ManyAcrossBlocks",
       " 1100001 1 11111111 10 0 111111111111111 1010101 11 1111111 100000000 0 \n", 11},
  };
  const std::string short_numerals = " 1 1 1 1";
  for (const vector_unit unit : vector_units_here()) {
    SCOPED_TRACE(vector_unit_name(unit));
    for (const auto& c : cases) {
      for (const std::string& before : {std::string(), short_numerals}) {
        if (!before.empty() && c.bytes[0] != ' ') {
          continue;  // the short numerals would run into the case
        }
        // The scan may read the seven bytes before its start.
        const std::string bytes = before + c.bytes + after;
        const std::string readable = std::string(7, '1') + bytes;
        std::string out(64, '?');
        const char* begin = readable.data() + 7;
        const numeral_scan scanned = low_bytes_of_spaced_numerals(
            begin, begin + bytes.size(), out.data(), out.data() + 64, unit);
        // The same words, one at a time, as the reads would take them.
        std::string expected;
        std::size_t stop = 0;
        const std::size_t converted = c.converted + (before.empty() ? 0 : 4);
        for (std::size_t n = 0; n < converted; ++n) {
          const std::size_t start = stop + 1;
          stop = bytes.find_first_of(" \t\n\v\f\r", start);
          expected += static_cast<char>(Binary_to_Decimal(bytes.substr(start, stop - start)));
        }
        const std::string where = std::string(c.name) + (before.empty() ? "" : " behind numerals");
        EXPECT_EQ(std::string(out.data(), scanned.out), expected) << where;
        EXPECT_EQ(scanned.stop - begin, static_cast<std::ptrdiff_t>(stop)) << where;
      }
    }
  }
}

// A block is taken only while thirty-two bytes are left from its start,
// and sixteen bytes of room for what it converts: the rest is the word
// read's.
TEST(LowBytesOfSpacedNumerals, LeaveTheLastBytesAndAFullRoom) {
  for (const vector_unit unit : vector_units_here()) {
    SCOPED_TRACE(vector_unit_name(unit));
    const std::string readable =
        "1111111 1 10 11 100 101 110 111 1000 1001 1010 1011 1100 1101" + std::string(9, ' ');
    const std::string_view bytes = std::string_view(readable).substr(7);
    char out[64];
    // The second block starts at byte 17, 49 bytes before the end, the third
    // at byte 33, 31 bytes before it: the numerals that end in the first two
    // blocks are taken, 1 to 1000.
    numeral_scan scanned = low_bytes_of_spaced_numerals(bytes.data(), bytes.data() + bytes.size(),
                                                        out, out + 64, unit);
    ASSERT_EQ(scanned.out, out + 8);
    EXPECT_EQ(scanned.stop, bytes.data() + bytes.find(" 1001"));
    for (std::size_t i = 0; i < 8; ++i) {
      EXPECT_EQ(out[i], static_cast<char>(i + 1));
    }
    // Room for fifteen bytes is no room for a block.
    scanned = low_bytes_of_spaced_numerals(bytes.data(), bytes.data() + bytes.size(), out, out + 15,
                                           unit);
    EXPECT_EQ(scanned.out, out);
    EXPECT_EQ(scanned.stop, bytes.data());
  }
}

}  // namespace
