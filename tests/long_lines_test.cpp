// End-to-end runs over lines of megabytes, which take a second or so each:
// they carry the label slow, so that the quick loop leaves them out.

#include <gtest/gtest.h>

#include <bitset>
#include <string>

#include "dialogue_texts.h"
#include "run_program.h"
#include "same_bytes.h"

namespace {

using namespace dialogue_texts;

// Long lines cross the boundaries of every buffer and every block of memory
// on their way through; bytes that vary with their place show any that is
// lost, doubled or moved.
TEST(Dialogue, LongLinesComeBackWhole) {
  // Each code's numeral under the key, worked out once.
  std::string numeral_of[128];
  for (unsigned code = 33; code < 127; ++code) {
    const std::string digits = std::bitset<7>(code + 1).to_string();
    numeral_of[code] = digits.substr(digits.find('1')) + ' ';
  }
  // Past the first of the large blocks that keep numerals' bytes, 2 MiB,
  // and across many reads and output chunks.
  const std::size_t size = (3u << 20) + 4097;
  std::string text;
  std::string numerals;
  text.reserve(size);
  numerals.reserve(8 * size);
  for (std::size_t i = 0; i < size; ++i) {
    const auto code = static_cast<unsigned>(33 + (i * 31 + i / 97) % 94);
    text += static_cast<char>(code);
    numerals += numeral_of[code];
  }
  const program_run encrypted = run_program("encrypt\n+ 1\n" + text + "\n");
  EXPECT_TRUE(
      same_bytes(encrypted.output, banner + encrypt_prompts + numerals + line_end + hint + bye));

  const program_run decrypted = run_program("decrypt\n" + numerals + "\n+ 1\n");
  EXPECT_TRUE(
      same_bytes(decrypted.output, banner + decrypt_prompts + text + line_end + hint + bye));
}

}  // namespace
