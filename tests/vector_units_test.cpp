// Each vector unit the CPU has against the portable code: every byte value
// in every lane of a block, and random blocks, for both commands' kernels.
// The first test prints the units that ran.

#include "vector_units.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "numeral_scan.h"
#include "numeral_writer.h"
#include "redirected_console.h"

namespace {

struct scan_result {
  std::ptrdiff_t stop;
  std::string low_bytes;

  bool operator==(const scan_result&) const = default;
};

// The scan of `text`, which starts with its space, on `unit`, with room
// for all of it; the seven bytes before it readable.
scan_result scan_on(const std::string& text, vector_unit unit) {
  const std::string readable = std::string(7, '1') + text;
  const char* begin = readable.data() + 7;
  std::string out(text.size() + 64, '?');
  const numeral_scan scanned =
      low_bytes_of_spaced_numerals(scannable({begin, text.size()}, readable.data()), out.data(),
                                   out.data() + out.size(), numeral_kernels_on(unit));
  return {scanned.stop - begin, std::string(out.data(), scanned.out)};
}

// The numerals of `text` under the key, written with `unit`'s kernels in
// pieces of 61 bytes, as the encrypt command takes a text from small input
// blocks.
std::string numerals_on(char sign, int amount, std::string_view text, vector_unit unit) {
  redirected_console console("");
  const numeral_writer_handle writer =
      numeral_writer_for_key(sign, amount, numeral_kernels_on(unit));
  for (std::size_t at = 0; at < text.size(); at += 61) {
    write_numerals(*writer, text.substr(at, 61));
  }
  finish_numerals(*writer);
  return console.output();
}

// Numerals of 1 to 15 digits one space apart, as encryption writes them.
std::string random_numerals(std::mt19937& random, std::size_t size) {
  std::string text = " ";
  while (text.size() < size) {
    const auto digits = 1 + random() % 15;
    for (unsigned digit = 0; digit < digits; ++digit) {
      text += "01"[random() % 2];
    }
    text += ' ';
  }
  return text;
}

std::string units_here() {
  std::string names;
  for (const vector_unit unit : vector_units_here()) {
    names += (names.empty() ? "" : ", ") + std::string(vector_unit_name(unit));
  }
  return names;
}

TEST(VectorUnits, ThePortableUnitComesFirstAndTheWidestIsChosen) {
  const std::vector<vector_unit> here = vector_units_here();
  ASSERT_FALSE(here.empty());
  EXPECT_EQ(here.front(), vector_unit::portable);
  EXPECT_EQ(chosen_numeral_kernels().unit, here.back());
  for (const vector_unit unit : here) {
    EXPECT_EQ(numeral_kernels_on(unit).unit, unit) << vector_unit_name(unit);
  }
  std::cout << "[ units    ] " << units_here() << '\n';
}

// Each byte value in each lane of the blocks of sixty-four and sixteen
// bytes, among numerals that fill several blocks: the scan stops where the
// portable one does, with the same bytes, on every unit.
TEST(VectorUnits, ScanEveryByteInEveryLaneAsThePortableUnit) {
  std::mt19937 random(1);
  for (int value = 0; value < 256; ++value) {
    for (std::size_t lane = 0; lane < 64; ++lane) {
      std::string text = random_numerals(random, 200);
      text[1 + 64 + lane] = static_cast<char>(value);
      const scan_result portable = scan_on(text, vector_unit::portable);
      for (const vector_unit unit : vector_units_here()) {
        ASSERT_EQ(scan_on(text, unit), portable)
            << vector_unit_name(unit) << ", byte " << value << " in lane " << lane;
      }
    }
  }
}

TEST(VectorUnits, ScanRandomNumeralsAsThePortableUnit) {
  std::mt19937 random(2);
  for (int round = 0; round < 2000; ++round) {
    std::string text = random_numerals(random, 1 + random() % 600);
    // Now and then a numeral of no digits or of sixteen, or a line end.
    if (round % 3 == 0) {
      text.insert(random() % text.size(), round % 2 == 0 ? " " : "0000000000000000");
    }
    text += '\n';
    const scan_result portable = scan_on(text, vector_unit::portable);
    for (const vector_unit unit : vector_units_here()) {
      ASSERT_EQ(scan_on(text, unit), portable) << vector_unit_name(unit) << ", round " << round;
    }
  }
}

// Keys whose numerals are all narrow enough for a unit to work out, from
// the least to the most it shifts, and keys past them that it leaves to
// the table.
TEST(VectorUnits, EncryptEveryByteInEveryLaneAsThePortableUnit) {
  // Block b holds byte b + l in lane l: every value in every lane but the
  // line feed, which ends a text, and a tail shorter than a block.
  std::string text;
  for (int block = 0; block < 256; ++block) {
    for (int lane = 0; lane < 16; ++lane) {
      text += static_cast<char>(block + lane == '\n' ? '\v' : block + lane);
    }
  }
  text += "tail of 7";
  const struct {
    char sign;
    int amount;
  } keys[] = {{'+', 0},       {'+', 3},          {'-', 3},         {'+', 129},   {'-', 128},
              {'-', 255},     {'+', 256},        {'-', 256},       {'+', 1000},  {'+', 4287},
              {'+', 8383},    {'-', 100000},     {'+', 32640},     {'+', 32641}, {'-', -32640},
              {'+', 1 << 20}, {'-', 2147483647}, {'+', 2147483647}};
  for (const auto& key : keys) {
    const std::string portable = numerals_on(key.sign, key.amount, text, vector_unit::portable);
    for (const vector_unit unit : vector_units_here()) {
      EXPECT_EQ(numerals_on(key.sign, key.amount, text, unit), portable)
          << vector_unit_name(unit) << ", key " << key.sign << ' ' << key.amount;
    }
  }
}

// Every value that a unit works out the numeral of, from 0 to 32767: each
// bit of it stands in its lane whether the bits above and below are set or
// not, in texts of sixteen bytes or more, which the unit takes.
TEST(VectorUnits, EncryptEveryValueAsThePortableUnit) {
  std::string text;
  for (int byte = 0; byte < 256; ++byte) {
    text += static_cast<char>(byte == '\n' ? '\v' : byte);
  }
  for (int high_byte = 0; high_byte < 128; ++high_byte) {
    const int amount = 256 * high_byte + 128;  // 0x80 is -128
    const std::string portable = numerals_on('+', amount, text, vector_unit::portable);
    for (const vector_unit unit : vector_units_here()) {
      ASSERT_EQ(numerals_on('+', amount, text, unit), portable)
          << vector_unit_name(unit) << ", key + " << amount;
    }
  }
  for (const int amount : {1000, 4287, 8383}) {
    const std::string letters(16, 'A');
    const std::string portable = numerals_on('+', amount, letters, vector_unit::portable);
    for (const vector_unit unit : vector_units_here()) {
      EXPECT_EQ(numerals_on('+', amount, letters, unit), portable)
          << vector_unit_name(unit) << ", 16 letters under + " << amount;
    }
  }
}

// Long lists of numerals of 9 to 15 digits, whose digits before the last
// eight the lanes of a group leave: every numeral's low byte and the place
// the scan stops at as the portable unit's, on every unit.
TEST(VectorUnits, ScanLongListsOfWideNumeralsAsThePortableUnit) {
  std::mt19937 random(4);
  for (unsigned digits = 9; digits <= 15; ++digits) {
    std::string text = " ";
    for (int numeral = 0; numeral < 400; ++numeral) {
      for (unsigned digit = 0; digit < digits; ++digit) {
        text += "01"[random() % 2];
      }
      text += ' ';
    }
    text += '\n';
    const scan_result portable = scan_on(text, vector_unit::portable);
    for (const vector_unit unit : vector_units_here()) {
      ASSERT_EQ(scan_on(text, unit), portable)
          << vector_unit_name(unit) << ", " << digits << " digits";
    }
  }
}

// Random texts long enough to fill output chunks, whose ends fall anywhere
// in a unit's block.
TEST(VectorUnits, EncryptRandomTextsAsThePortableUnit) {
  std::mt19937 random(3);
  for (int round = 0; round < 12; ++round) {
    std::string text(random() % (200 << 10), '\0');
    for (char& byte : text) {
      byte = static_cast<char>(round % 2 == 0 ? random() : 0x20 + random() % 95);
      byte = byte == '\n' ? '\v' : byte;
    }
    const int amount = static_cast<int>(random() % 2000) - 1000;
    const std::string portable = numerals_on('+', amount, text, vector_unit::portable);
    for (const vector_unit unit : vector_units_here()) {
      EXPECT_EQ(numerals_on('+', amount, text, unit), portable)
          << vector_unit_name(unit) << ", round " << round;
    }
  }
}

}  // namespace
