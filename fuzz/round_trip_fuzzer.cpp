// Encrypts arbitrary text under an arbitrary key and decrypts the numerals
// with the same key: every byte whose shifted code is positive must come
// back, and every other one as the byte whose shifted code is 0.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "round_trip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::ios::sync_with_stdio(false);
  return 0;
}

// The first byte chooses the sign, the next four the amount, and the rest,
// less its line feeds, is the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) {
    return 0;
  }
  const char sign = data[0] % 2 == 0 ? '+' : '-';
  std::int32_t amount;
  std::memcpy(&amount, data + 1, sizeof amount);
  std::string text;
  for (std::size_t i = 5; i < size; ++i) {
    if (data[i] != '\n') {
      text += static_cast<char>(data[i]);
    }
  }
  if (!text.empty() && decrypt_in_process(encrypt_in_process(sign, amount, text), sign, amount) !=
                           expected_round_trip(sign, amount, text)) {
    std::abort();
  }
  return 0;
}
