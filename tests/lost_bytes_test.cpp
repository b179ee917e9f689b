#include "lost_bytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

// Whether a byte's numeral decrypts to another byte, told from the shifted
// code itself.
bool plainly_lost(char byte, char sign, int amount) {
  const long long code = static_cast<signed char>(byte);
  const long long shifted = sign == '+' ? code + amount : code - amount;
  return shifted < 0 && shifted % 256 != 0;
}

// Every byte value at every place in the eight bytes counted at once, runs
// of ASCII long enough to be passed over whole, and every length of tail.
TEST(LostBytes, CountsWhatTheShiftedCodesSay) {
  std::string text;
  for (int round = 0; round < 3; ++round) {
    for (int byte = 0; byte < 256; ++byte) {
      text += static_cast<char>(byte * (2 * round + 1) + round);
    }
    text += std::string(40 + round, 'a');
  }
  const struct {
    char sign;
    int amount;
  } keys[] = {{'+', 0},       {'+', 3},       {'-', 3},       {'+', 127}, {'+', 128},
              {'-', 128},     {'-', 127},     {'+', 200},     {'-', 200}, {'+', INT_MAX},
              {'-', INT_MAX}, {'+', INT_MIN}, {'-', INT_MIN}, {'+', -1},  {'-', -1},
              {'+', 256},     {'-', 256}};
  for (const auto& key : keys) {
    const lost_codes lost = lost_codes_for_key(key.sign, key.amount);
    for (std::size_t size = 0; size <= text.size(); size += size < 80 ? 1 : 37) {
      std::uint64_t expected = 0;
      for (std::size_t i = 0; i < size; ++i) {
        expected += plainly_lost(text[i], key.sign, key.amount) ? 1 : 0;
      }
      ASSERT_EQ(count_lost_bytes(std::string_view(text).substr(0, size), lost), expected)
          << key.sign << " " << key.amount << ", " << size << " bytes";
    }
  }
}

// Under a key that adds 0 or more, runs of ASCII are passed over 32 bytes
// at a time: a byte from 0x80 up anywhere in such a window, its last bytes
// too, must still be counted, and one past the window must not stop it.
TEST(LostBytes, CountsAHighByteAnywhereInAWindowOfAscii) {
  const struct {
    char sign;
    int amount;
  } keys[] = {{'+', 0}, {'+', 3}, {'-', -127}, {'+', 128}};
  for (const auto& key : keys) {
    const lost_codes lost = lost_codes_for_key(key.sign, key.amount);
    for (std::size_t size = 32; size <= 72; ++size) {
      for (std::size_t at = 0; at < size; ++at) {
        for (const char high : {'\x80', '\xc3', '\xff'}) {
          std::string text(size, 'a');
          text[at] = high;
          const std::uint64_t expected = plainly_lost(high, key.sign, key.amount) ? 1 : 0;
          ASSERT_EQ(count_lost_bytes(text, lost), expected)
              << key.sign << " " << key.amount << ", byte " << +static_cast<unsigned char>(high)
              << " at " << at << " of " << size;
        }
      }
    }
  }
}

}  // namespace
