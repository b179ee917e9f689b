// Bytes for the fuzzers that fill a store, which differ with their place,
// so that one moved, doubled or lost shows.
#ifndef VALDREN_FUZZ_PATTERNED_BYTES_H_
#define VALDREN_FUZZ_PATTERNED_BYTES_H_

#include <cstddef>
#include <string>
#include <string_view>

// The next `count` of them after the first `counted`, which it moves on;
// made once, for up to half a megabyte at a time.
inline std::string_view next_bytes(std::size_t& counted, std::size_t count) {
  constexpr std::size_t period = std::size_t{1} << 22;
  static const std::string pattern = [] {
    std::string bytes(period + period / 8, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      bytes[i] = static_cast<char>(i * 7 + i / 251);
    }
    return bytes;
  }();
  const std::string_view bytes = std::string_view(pattern).substr(counted % period, count);
  counted += count;
  return bytes;
}

#endif  // VALDREN_FUZZ_PATTERNED_BYTES_H_
