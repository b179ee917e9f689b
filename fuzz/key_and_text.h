// The key and the text that the encryption fuzzers take from their bytes:
// the first byte's lowest bit chooses the sign (0 for '+', 1 for '-'), the
// next four are the amount (a little-endian 32-bit int), and the rest, less
// its line feeds, is the text.
#ifndef VALDREN_FUZZ_KEY_AND_TEXT_H_
#define VALDREN_FUZZ_KEY_AND_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct key_and_text {
  char sign;
  std::int32_t amount;
  std::string text;
};

inline std::optional<key_and_text> key_and_text_of(const std::uint8_t* data, std::size_t size) {
  if (size < 5) {
    return std::nullopt;
  }
  // Put together byte by byte, so that a corpus file is the same key on a
  // big-endian CPU.
  const std::uint32_t amount = std::uint32_t{data[1]} | std::uint32_t{data[2]} << 8 |
                               std::uint32_t{data[3]} << 16 | std::uint32_t{data[4]} << 24;
  key_and_text fuzzed{data[0] % 2 == 0 ? '+' : '-', static_cast<std::int32_t>(amount), {}};
  for (std::size_t i = 5; i < size; ++i) {
    if (data[i] != '\n') {
      fuzzed.text += static_cast<char>(data[i]);
    }
  }
  return fuzzed;
}

#endif  // VALDREN_FUZZ_KEY_AND_TEXT_H_
