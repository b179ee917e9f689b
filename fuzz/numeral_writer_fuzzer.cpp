// Encrypts a text under any key, through the encrypt command, and requires
// exactly a plain formatting of each shifted code as a binary numeral, and
// the warning that counts the bytes shifted below 0 that won't come back.
//
// Its bytes are a key and a text as key_and_text.h says. The first byte's
// upper seven bits, n, make the text longer than the inputs libFuzzer
// tries: from 64 up, the text is repeated to (n - 63) times 4 KiB and as
// many bytes more, so that the 64 KiB chunks in which numerals leave end
// anywhere in it, on a byte that won't decrypt back, on a piece's end or
// on the text's.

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

namespace {

std::string lengthened(const std::string& text, unsigned n) {
  if (n < 64 || text.empty()) {
    return text;
  }
  const std::size_t size = (n - 63) * std::size_t{4097};
  std::string long_text;
  long_text.reserve(size + text.size());
  while (long_text.size() < size) {
    long_text += text;
  }
  long_text.resize(size);
  return long_text;
}

}  // namespace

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
  const auto& [sign, amount, fuzzed_text] = *fuzzed;
  const std::string text = lengthened(fuzzed_text, data[0] >> 1);

  // Each byte value's numeral and loss, told plainly once, for a long text.
  std::string numeral_of[256];
  bool lost_of[256];
  for (int byte = 0; byte < 256; ++byte) {
    const long long code = static_cast<signed char>(byte);
    const long long shifted = sign == '+' ? code + amount : code - amount;
    numeral_of[byte] = binary_numeral(shifted) + ' ';
    lost_of[byte] = shifted < 0 && shifted % 256 != 0;
  }
  std::string expected_output = encrypt_text_prompt;
  long long lost = 0;
  for (const char byte : text) {
    expected_output += numeral_of[static_cast<unsigned char>(byte)];
    lost += lost_of[static_cast<unsigned char>(byte)] ? 1 : 0;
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
