/*
 * Encrypts random texts under random keys and decrypts them again with the same sign and amount.
 * The fixed seed repeats the same 300 rounds, and expected_round_trip supplies the result each
 * must give.
 */
#include "cipher_commands.h"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <random>
#include <string>

#include "round_trip.h"

namespace {

TEST(CipherCommands, DecryptingWithTheSameKeyRestoresTheText) {
  std::mt19937 random(2026);
  const int extreme_amounts[] = {0, 1, 255, 256, 1023, 1024, 65536, INT_MAX, INT_MIN, INT_MIN + 1};
  for (int round = 0; round < 300; ++round) {
    const char sign = random() % 2 ? '+' : '-';
    // Every third round draws an extreme amount; the others stay within -1024 to 1023.
    const int amount = round % 3 == 0 ? extreme_amounts[random() % std::size(extreme_amounts)]
                                      : static_cast<int>(random() % 2048) - 1024;
    std::string text(1 + random() % 40, '\0');
    for (char& byte : text) {
      do {
        byte = static_cast<char>(random());
      } while (byte == '\n');
    }
    EXPECT_EQ(decrypt_in_process(encrypt_in_process(sign, amount, text), sign, amount),
              expected_round_trip(sign, amount, text))
        << "key " << sign << " " << amount;
  }
}

}  // namespace
