// Encrypting a text and decrypting its numerals with the same key, inside
// the test process, and what that must give back.
#ifndef VALDREN_TESTS_SUPPORT_ROUND_TRIP_H_
#define VALDREN_TESTS_SUPPORT_ROUND_TRIP_H_

#include <string>

#include "cipher_commands.h"
#include "dialogue_texts.h"
#include "redirected_console.h"

// What a command wrote after its last prompt, without the closing line end;
// empty if the prompt or the line end is missing.
inline std::string result_line(const std::string& output, const std::string& last_prompt) {
  using dialogue_texts::line_end;
  const auto start = output.find(last_prompt);
  if (start == std::string::npos || output.size() < line_end.size() ||
      output.compare(output.size() - line_end.size(), line_end.size(), line_end) != 0) {
    return {};
  }
  const auto begin = start + last_prompt.size();
  return output.substr(begin, output.size() - line_end.size() - begin);
}

// Small blocks, so that texts and numerals cross many refills, and so that
// each run sets up little memory. The input's line end is a line feed on
// every platform, so that each byte of the text, a CR at its end included,
// is encrypted.
constexpr std::size_t round_trip_block_size = 61;

inline std::string encrypt_in_process(char sign, int amount, const std::string& text) {
  redirected_console console(
      std::string(1, sign) + " " + std::to_string(amount) + "\n" + text + "\n",
      redirected_console::whole, round_trip_block_size, "\n");
  encryption_word_of_ASCII();
  return result_line(console.output(), dialogue_texts::encrypt_text_prompt);
}

inline std::string decrypt_in_process(const std::string& numerals, char sign, int amount) {
  redirected_console console(numerals + "\n" + sign + " " + std::to_string(amount) + "\n",
                             redirected_console::whole, round_trip_block_size, "\n");
  decrypt_word_of_ASCII();
  return result_line(console.output(), dialogue_texts::decrypt_key_prompt);
}

// Encryption writes every code of 0 or less as the numeral 0, which decrypts
// to the byte whose shifted code is 0; every other byte comes back as it
// was, however large its shifted code. The text needs at least one byte and
// no line feed: an empty numeral line is no list, since the first numeral is
// looked for past it.
inline std::string expected_round_trip(char sign, int amount, const std::string& text) {
  std::string expected;
  for (const char byte : text) {
    const long long code = static_cast<signed char>(byte);
    const long long shifted = sign == '+' ? code + amount : code - amount;
    const long long restored = shifted > 0 ? code : (sign == '+' ? -1LL * amount : amount);
    expected += static_cast<char>(static_cast<unsigned char>(restored & 0xFF));
  }
  return expected;
}

#endif  // VALDREN_TESTS_SUPPORT_ROUND_TRIP_H_
