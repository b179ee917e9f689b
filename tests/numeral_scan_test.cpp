// Decryption's scan of numerals where they lie, on every vector unit the
// CPU has, against the word read and Binary_to_Decimal.

#include "numeral_scan.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "binary_numerals.h"
#include "vector_units.h"

namespace {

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
        const numeral_scan scanned =
            low_bytes_of_spaced_numerals(scannable({begin, bytes.size()}, readable.data()),
                                         out.data(), out.data() + 64, numeral_kernels_on(unit));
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
    const scannable_bytes scanned_bytes = scannable(bytes, readable.data());
    numeral_scan scanned =
        low_bytes_of_spaced_numerals(scanned_bytes, out, out + 64, numeral_kernels_on(unit));
    ASSERT_EQ(scanned.out, out + 8);
    EXPECT_EQ(scanned.stop, bytes.data() + bytes.find(" 1001"));
    for (std::size_t i = 0; i < 8; ++i) {
      EXPECT_EQ(out[i], static_cast<char>(i + 1));
    }
    // Room for fifteen bytes is no room for a block.
    scanned = low_bytes_of_spaced_numerals(scanned_bytes, out, out + 15, numeral_kernels_on(unit));
    EXPECT_EQ(scanned.out, out);
    EXPECT_EQ(scanned.stop, bytes.data());
  }
}

}  // namespace
