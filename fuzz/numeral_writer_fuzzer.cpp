// Encrypts a text under any key, through the encrypt command, and requires
// exactly a plain formatting of each shifted code as a binary numeral, and
// the warning that counts the bytes shifted below 0 that won't come back.
//
// Its bytes are a key and a text as key_and_text.h says.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "cipher_commands.h"
#include "dialogue_texts.h"
#include "key_and_text.h"
#include "plain_readings.h"
#include "redirected_console.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::ios::sync_with_stdio(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dialogue_texts;
  const std::optional<key_and_text> fuzzed = key_and_text_of(data, size);
  if (!fuzzed) {
    return 0;
  }
  const auto& [sign, amount, text] = *fuzzed;

  std::string expected_output = encrypt_text_prompt;
  long long lost = 0;
  for (const char byte : text) {
    const long long code = static_cast<signed char>(byte);
    const long long shifted = sign == '+' ? code + amount : code - amount;
    expected_output += binary_numeral(shifted) + ' ';
    lost += shifted < 0 && shifted % 256 != 0 ? 1 : 0;
  }
  expected_output += line_end;
  const std::string expected_errors =
      lost == 0 ? "" : lost_warning(std::to_string(lost) + (lost == 1 ? " byte" : " bytes"));

  // Small blocks, so that the text crosses refills.
  redirected_console console(
      std::string(1, sign) + " " + std::to_string(amount) + "\n" + text + "\n",
      redirected_console::whole, 61, "\n");
  encryption_word_of_ASCII();
  const std::string output = console.output();
  if (output != encrypt_key_prompt + expected_output || console.errors() != expected_errors) {
    std::fprintf(stderr, "key %c %d, %zu bytes of text: the numerals or the warning differ\n", sign,
                 amount, text.size());
    std::abort();
  }
  return 0;
}
