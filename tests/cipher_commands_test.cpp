#include "cipher_commands.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include "redirected_console.h"

namespace {

const std::string encrypt_text_prompt = "Please enter the encrypted text word: ";
const std::string decrypt_key_prompt =
    "Please enter the decrypt key (type '-' or '+' followed by space and the number): ";

// What a command wrote after its last prompt, without the closing line end.
std::string result_line(const std::string& output, const std::string& last_prompt) {
  const auto start = output.find(last_prompt);
  EXPECT_NE(start, std::string::npos);
  EXPECT_EQ(output.back(), '\n');
  const auto begin = start + last_prompt.size();
  return output.substr(begin, output.size() - 1 - begin);
}

std::string encrypt(const std::string& key, const std::string& text) {
  redirected_console console(key + "\n" + text + "\n");
  encryption_word_of_ASCII();
  return result_line(console.output(), encrypt_text_prompt);
}

std::string decrypt(const std::string& numerals, const std::string& key) {
  redirected_console console(numerals + "\n" + key + "\n");
  decrypt_word_of_ASCII();
  return result_line(console.output(), decrypt_key_prompt);
}

// Encryption writes every code of 0 or less as the numeral 0, which decrypts
// to the byte whose shifted code is 0; every other byte must come back as it
// was, however large its shifted code.
TEST(CipherCommands, DecryptingWithTheSameKeyRestoresTheText) {
  std::mt19937 random(2026);
  const int extreme_amounts[] = {0, 1, 255, 256, 1023, 1024, 65536, INT_MAX, INT_MIN, INT_MIN + 1};
  for (int round = 0; round < 300; ++round) {
    const char sign = random() % 2 ? '+' : '-';
    const int amount = round % 3 == 0 ? extreme_amounts[random() % std::size(extreme_amounts)]
                                      : static_cast<int>(random() % 2048) - 1024;
    // An empty numeral line is no list: the first numeral is looked for past it.
    std::string text(1 + random() % 40, '\0');
    for (char& byte : text) {
      do {
        byte = static_cast<char>(random());
      } while (byte == '\n');
    }
    const std::string key = std::string(1, sign) + " " + std::to_string(amount);

    std::string expected;
    for (const char byte : text) {
      const long long code = static_cast<signed char>(byte);
      const long long shifted = sign == '+' ? code + amount : code - amount;
      const long long restored =
          shifted > 0 ? code : (sign == '+' ? -static_cast<long long>(amount) : amount);
      expected += static_cast<char>(static_cast<unsigned char>(restored & 0xFF));
    }
    EXPECT_EQ(decrypt(encrypt(key, text), key), expected) << "key " << key;
  }
}

}  // namespace
