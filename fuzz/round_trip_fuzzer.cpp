// Encrypts arbitrary text under an arbitrary key and decrypts the numerals
// with the same key: every byte whose shifted code is positive must come
// back, and every other one as the byte whose shifted code is 0. Its bytes
// are a key and a text as key_and_text.h says.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "key_and_text.h"
#include "round_trip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::ios::sync_with_stdio(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<key_and_text> fuzzed = key_and_text_of(data, size);
  if (!fuzzed) {
    return 0;
  }
  const auto& [sign, amount, text] = *fuzzed;
  if (!text.empty() && decrypt_in_process(encrypt_in_process(sign, amount, text), sign, amount) !=
                           expected_round_trip(sign, amount, text)) {
    std::abort();
  }
  return 0;
}
