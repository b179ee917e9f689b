// What decrypting numerals under a known key must give, told a word at a
// time with nothing but the rule: for the tests and fuzz targets to hold
// the stream of numerals, and the filter that runs it, against.
#ifndef VALDREN_TESTS_SUPPORT_PLAIN_DECRYPTION_H_
#define VALDREN_TESTS_SUPPORT_PLAIN_DECRYPTION_H_

#include <cstdint>
#include <string>
#include <string_view>

struct plain_decryption {
  std::string bytes;  // one for each word, shifted
  std::uint64_t not_numerals = 0;
  std::string first_not_numeral = {};  // its first 21 bytes at most
};

// Splits `numerals` into words at the classic white space; each word gives
// its value modulo 256, each byte other than '1' a 0 digit, plus
// `undoing_shift`. A word with a byte other than '0' and '1' is counted.
plain_decryption decrypt_plainly(std::string_view numerals, unsigned char undoing_shift);

#endif  // VALDREN_TESTS_SUPPORT_PLAIN_DECRYPTION_H_
