// Bodies made numerals, for the fuzzers whose inputs are decrypted: bytes
// alone seldom hold any.
#ifndef VALDREN_FUZZ_AS_NUMERALS_H_
#define VALDREN_FUZZ_AS_NUMERALS_H_

#include <string>
#include <string_view>

#include "plain_readings.h"

// `bytes` with each byte but white space made a binary digit, its low bit,
// so that each word becomes a numeral of as many digits as it had bytes.
inline std::string as_numerals(std::string bytes) {
  for (char& byte : bytes) {
    if (std::string_view(classic_white_space).find(byte) == std::string_view::npos) {
      byte = static_cast<char>('0' + (byte & 1));
    }
  }
  return bytes;
}

#endif  // VALDREN_FUZZ_AS_NUMERALS_H_
