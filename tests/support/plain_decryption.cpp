/*
 * Walks the input from word to word and folds each into one output byte, noting on the side the
 * words that aren't binary.
 */
#include "plain_decryption.h"

#include <cstddef>

#include "plain_readings.h"

plain_decryption decrypt_plainly(std::string_view numerals, unsigned char undoing_shift) {
  plain_decryption decrypted;
  std::size_t start = numerals.find_first_not_of(classic_white_space);
  while (start != std::string_view::npos) {
    const std::string_view word =
        numerals.substr(start, numerals.find_first_of(classic_white_space, start) - start);
    unsigned value = 0;
    for (const char digit : word) {
      // Reducing at each digit keeps the value below 256 however long the word is: 100000001,
      // which is 257, gives 1.
      value = (value * 2 + (digit == '1' ? 1 : 0)) % 256;
    }
    decrypted.bytes += static_cast<char>((value + undoing_shift) % 256);
    if (word.find_first_not_of("01") != std::string_view::npos && decrypted.not_numerals++ == 0) {
      decrypted.first_not_numeral = word.substr(0, 21);
    }
    start = numerals.find_first_not_of(classic_white_space, start + word.size());
  }
  return decrypted;
}
