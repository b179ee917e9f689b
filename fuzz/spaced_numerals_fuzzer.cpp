// Converts numerals where they lie, as decryption's fast path does, on
// every vector unit the CPU has, and requires exactly what a plain reading
// of its rule gives, a byte at a time (plain_spaced_numerals.h).
//
// The first byte sets the output's room, which is also tried at each of the
// last numerals the bytes hold; the rest are the bytes scanned, kept at the
// very end of an allocation of seven bytes more than their size, which the
// scan may read before its start, so that a read past either end trips
// AddressSanitizer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "numeral_scan.h"
#include "plain_spaced_numerals.h"
#include "vector_units.h"

// Nothing to set up; the corpus replayer calls it as libFuzzer does.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return 0;
}

namespace {

// `bytes` has the scan's readable bytes before it.
void scan_and_compare(const char* bytes, std::size_t count, std::size_t room) {
  const plain_scan expected = scan_plainly(bytes, count, room);
  const std::unique_ptr<char[]> out(new char[room]);
  for (const vector_unit unit : vector_units_here()) {
    const numeral_scan scanned = low_bytes_of_spaced_numerals(
        scannable({bytes, count}, bytes - scannable_bytes::readable_before), out.get(),
        out.get() + room, numeral_kernels_on(unit));
    const auto stop = static_cast<std::size_t>(scanned.stop - bytes);
    const std::string low_bytes(out.get(), scanned.out);
    if (stop != expected.stop || low_bytes != expected.low_bytes) {
      std::fprintf(stderr,
                   "%s, room %zu: stopped at %zu with %zu bytes, the plain scan at %zu with %zu\n",
                   std::string(vector_unit_name(unit)).c_str(), room, stop, low_bytes.size(),
                   expected.stop, expected.low_bytes.size());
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
  constexpr std::size_t before = scannable_bytes::readable_before;
  const std::unique_ptr<char[]> readable(new char[before + count]);
  std::memset(readable.get(), '1', before);
  std::memcpy(readable.get() + before, data + 1, count);
  const char* const bytes = readable.get() + before;
  scan_and_compare(bytes, count, 1 + data[0] % 128);
  // The room running out at each of the last numerals there are, and up to
  // a block's sixteen bytes before them, so that it runs out in the middle
  // of a block of sixteen bytes too, wherever the numerals lie; and the same
  // with line ends after the bytes, so that blocks, which leave the last
  // thirty-two bytes, reach them.
  const std::size_t padded_count = count + 32;
  const std::unique_ptr<char[]> readable_padded(new char[before + padded_count]);
  std::memcpy(readable_padded.get(), readable.get(), before + count);
  std::memset(readable_padded.get() + before + count, '\n', 32);
  const char* const padded = readable_padded.get() + before;
  for (const char* scanned : {bytes, padded}) {
    const std::size_t scanned_count = scanned == bytes ? count : padded_count;
    const std::size_t numerals =
        scan_plainly(scanned, scanned_count, scanned_count + 16).low_bytes.size();
    for (std::size_t short_by = 1; short_by <= 24 && short_by < numerals + 16; ++short_by) {
      scan_and_compare(scanned, scanned_count, numerals + 16 - short_by);
    }
  }
  return 0;
}
