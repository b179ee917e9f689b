// Converts numerals where they lie, as decryption's fast path does, both
// sixteen bytes at once where the CPU allows and one numeral at a time, and
// requires of each exactly what a plain reading of its rule gives: from the
// start, each numeral after a single space, of 1 to 15 binary digits ended
// by white space, while more than sixteen bytes are left and the output has
// room.
//
// The first byte sets the output's room, which is also tried at each of the
// last numerals the bytes hold; the rest are the bytes scanned,
// kept at the very end of an allocation of their size, so that a read past
// them trips AddressSanitizer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "binary_numerals.h"

namespace {

bool is_classic_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

struct plain_scan {
  std::size_t stop;  // offset of the space before the first numeral left
  std::string low_bytes;
};

plain_scan scan_plainly(const char* bytes, std::size_t size, std::size_t room) {
  plain_scan scan{0, {}};
  std::size_t at = 0;
  while (size - at > 16 && scan.low_bytes.size() < room && bytes[at] == ' ') {
    std::size_t end = at + 1;
    while (end < size && end - at <= 16 && static_cast<unsigned char>(bytes[end]) > 0x20) {
      ++end;
    }
    const std::size_t length = end - at - 1;
    if (length == 0 || length > 15 || !is_classic_white_space(bytes[end])) {
      break;
    }
    unsigned value = 0;
    bool binary = true;
    for (std::size_t i = at + 1; i < end; ++i) {
      binary = binary && (bytes[i] == '0' || bytes[i] == '1');
      value = value * 2 + (bytes[i] == '1' ? 1 : 0);
    }
    if (!binary) {
      break;
    }
    scan.low_bytes += static_cast<char>(value & 0xFF);
    at = end;
  }
  scan.stop = at;
  return scan;
}

}  // namespace

// Nothing to set up; the corpus replayer calls it as libFuzzer does.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return 0;
}

namespace {

void scan_both_ways(const char* bytes, std::size_t count, std::size_t room) {
  const plain_scan expected = scan_plainly(bytes, count, room);
  const std::unique_ptr<char[]> out(new char[room]);
  for (const auto scan :
       {low_bytes_of_spaced_numerals, low_bytes_of_spaced_numerals_one_at_a_time}) {
    const numeral_scan scanned = scan(bytes, bytes + count, out.get(), out.get() + room);
    const auto stop = static_cast<std::size_t>(scanned.stop - bytes);
    const std::string low_bytes(out.get(), scanned.out);
    if (stop != expected.stop || low_bytes != expected.low_bytes) {
      std::fprintf(stderr,
                   "%s, room %zu: stopped at %zu with %zu bytes, the plain scan at %zu with %zu\n",
                   scan == low_bytes_of_spaced_numerals ? "the build's scan" : "one at a time",
                   room, stop, low_bytes.size(), expected.stop, expected.low_bytes.size());
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  const std::size_t count = size - 1;
  const std::unique_ptr<char[]> bytes(new char[count]);
  if (count != 0) {
    std::memcpy(bytes.get(), data + 1, count);
  }
  scan_both_ways(bytes.get(), count, 1 + data[0] % 64);
  // The room running out at each of the last numerals there are, so that
  // it runs out in the middle of a block of sixteen bytes too, wherever the
  // numerals lie; and the same with line ends after the bytes, so that
  // blocks, which leave the last bytes to single steps, reach them.
  const std::size_t padded_count = count + 32;
  const std::unique_ptr<char[]> padded(new char[padded_count]);
  std::memcpy(padded.get(), bytes.get(), count);
  std::memset(padded.get() + count, '\n', padded_count - count);
  for (const char* scanned :
       {static_cast<const char*>(bytes.get()), static_cast<const char*>(padded.get())}) {
    const std::size_t scanned_count = scanned == bytes.get() ? count : padded_count;
    const std::size_t numerals =
        scan_plainly(scanned, scanned_count, scanned_count + 1).low_bytes.size();
    for (std::size_t short_by = 1; short_by <= 24 && short_by < numerals; ++short_by) {
      scan_both_ways(scanned, scanned_count, numerals - short_by);
    }
  }
  return 0;
}
