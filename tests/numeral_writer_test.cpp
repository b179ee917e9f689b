// The numeral writer against a plain formatting of each shifted code, on
// the keys where the width of the copied numerals changes and on texts
// whose byte values first come in later pieces, some thousands of bytes in.

#include "numeral_writer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "plain_readings.h"
#include "redirected_console.h"
#include "shift_key.h"

namespace {

struct written {
  std::string numerals;
  std::uint64_t lost;
};

written write_in_pieces(char sign, int amount, std::string_view text, std::size_t piece_size) {
  redirected_console console("");
  const numeral_writer_handle writer = numeral_writer_for_key(sign, amount);
  for (std::size_t at = 0; at < text.size(); at += piece_size) {
    write_numerals(*writer, text.substr(at, piece_size));
  }
  const std::uint64_t lost = finish_numerals(*writer);
  return {console.output(), lost};
}

written plainly(char sign, int amount, std::string_view text) {
  written expected{"", 0};
  for (const char byte : text) {
    const long long shifted = static_cast<signed char>(byte) + shift_of(sign, amount);
    expected.numerals += binary_numeral(shifted) + ' ';
    expected.lost += shifted < 0 && shifted % 256 != 0 ? 1 : 0;
  }
  return expected;
}

// One byte value over and over, then each of the others once, lowest
// first: the first value's numeral is the only one needed until `repeats`
// bytes are written.
std::string new_values_after(std::size_t repeats) {
  std::string text(repeats, 'a');
  for (int value = 0; value < 256; ++value) {
    text += static_cast<char>(value);
  }
  return text;
}

TEST(NumeralWriter, WritesEachValueFirstSeenInALaterPieceUnderEveryKindOfKey) {
  struct key {
    char sign;
    int amount;
  };
  // Either side of -128 and 384, the keys that the shared numerals of
  // small values serve; either side of 32640, past which the largest
  // code's numeral has 16 digits; under 0 codes are lost; the widest
  // numerals have 32.
  const key keys[] = {{'+', 3},     {'-', 3},          {'-', 128},       {'-', 129},
                      {'+', 384},   {'+', 385},        {'-', 200},       {'+', 32640},
                      {'+', 32641}, {'+', 2147483647}, {'-', 2147483647}};
  const std::size_t repeats[] = {0, 100, 4095, 4096, 9000};
  const std::size_t piece_sizes[] = {1, 61, 4096, 100000};
  for (const key& k : keys) {
    for (const std::size_t repeat : repeats) {
      const std::string text = new_values_after(repeat);
      const written expected = plainly(k.sign, k.amount, text);
      for (const std::size_t piece_size : piece_sizes) {
        const written got = write_in_pieces(k.sign, k.amount, text, piece_size);
        EXPECT_EQ(got.numerals, expected.numerals)
            << k.sign << ' ' << k.amount << ", " << repeat << " repeats, pieces of " << piece_size;
        EXPECT_EQ(got.lost, expected.lost)
            << k.sign << ' ' << k.amount << ", " << repeat << " repeats, pieces of " << piece_size;
      }
    }
  }
}

// Every key that the shared numerals of small values serve, on every byte:
// each of their entries is met under some key, the table's ends included.
TEST(NumeralWriter, WritesEveryByteUnderEveryKeyOfSmallValues) {
  const std::string text = new_values_after(0);
  for (int shift = -128; shift <= 384; ++shift) {
    const char sign = shift < 0 ? '-' : '+';
    const int amount = shift < 0 ? -shift : shift;
    const written expected = plainly(sign, amount, text);
    const written got = write_in_pieces(sign, amount, text, text.size());
    EXPECT_EQ(got.numerals, expected.numerals) << sign << ' ' << amount;
    EXPECT_EQ(got.lost, expected.lost) << sign << ' ' << amount;
  }
}

}  // namespace
