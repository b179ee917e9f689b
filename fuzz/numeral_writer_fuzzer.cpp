// Encrypts a text under any key, through the encrypt command, and requires
// exactly a plain formatting of each shifted code as a binary numeral, and
// the warning that counts the bytes shifted below 0 that won't come back.
//
// The first byte's lowest bit chooses the sign (0 for '+', 1 for '-'), the
// next four are the amount (a little-endian 32-bit int), and the rest, less
// its line feeds, is the text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "cipher_commands.h"
#include "dialogue_texts.h"
#include "redirected_console.h"

namespace {

std::string plain_numeral(long long value) {
  if (value <= 0) {
    return "0";
  }
  std::string digits;
  for (; value > 0; value /= 2) {
    digits.insert(digits.begin(), static_cast<char>('0' + value % 2));
  }
  return digits;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::ios::sync_with_stdio(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dialogue_texts;
  if (size < 5) {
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

  std::string expected_output = encrypt_text_prompt;
  long long lost = 0;
  for (const char byte : text) {
    const long long code = static_cast<signed char>(byte);
    const long long shifted = sign == '+' ? code + amount : code - amount;
    expected_output += plain_numeral(shifted) + ' ';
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
