// What the scan of numerals in memory must give, told a byte at a time with
// nothing but the rule: for the tests, the fuzz target and the check of the
// CPU's lanes to hold the scan against.
#ifndef VALDREN_TESTS_SUPPORT_PLAIN_SPACED_NUMERALS_H_
#define VALDREN_TESTS_SUPPORT_PLAIN_SPACED_NUMERALS_H_

#include <cstddef>
#include <string>

struct plain_scan {
  std::size_t stop;       // offset of the space before the first numeral left
  std::string low_bytes;  // of the numerals taken
};

// From a space at offset 0, blocks of sixteen bytes counted from offset 1,
// each taken while 32 bytes are left from its start and `room` has 16
// bytes left for its output; in each, every space ends a numeral of 1 to
// 15 binary digits, or the scan stops before it, and any other byte ends
// the scan after the numerals that end before it.
inline plain_scan scan_plainly(const char* bytes, std::size_t size, std::size_t room) {
  plain_scan scan{0, {}};
  if (size == 0 || bytes[0] != ' ') {
    return scan;
  }
  unsigned value = 0;
  for (std::size_t block = 1; block + 32 <= size && scan.low_bytes.size() + 16 <= room;
       block += 16) {
    for (std::size_t at = block; at < block + 16; ++at) {
      const char byte = bytes[at];
      if (byte == ' ') {
        const std::size_t length = at - scan.stop - 1;
        if (length == 0 || length > 15) {
          return scan;
        }
        scan.low_bytes += static_cast<char>(value & 0xFF);
        scan.stop = at;
        value = 0;
      } else if (byte == '0' || byte == '1') {
        value = value * 2 + (byte == '1' ? 1 : 0);
      } else {
        return scan;
      }
    }
  }
  return scan;
}

#endif  // VALDREN_TESTS_SUPPORT_PLAIN_SPACED_NUMERALS_H_
