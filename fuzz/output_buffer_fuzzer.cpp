// Writes through the program's output buffer, in writes of any size and
// single bytes and flushes, to a sink that may take few bytes at a time or
// fail, and requires exactly the plain concatenation of what was written:
// all of it, or, once the sink failed, a prefix of it and the failure kept.
//
// Three bytes set the run up: the buffer's size (below 0x80: 1 + byte % 64;
// from 0x80: one of a few page-sized sizes), how many bytes the sink takes
// a call (below 8, that many, 0 for all; from 8, 1 << (byte % 18) and one
// more), and after how many bytes, times 97, it fails (0: never).
// Each byte after them is one step: its top two bits choose a write of its
// low six bits' worth of bytes, a single byte, a flush, or a write of about
// the buffer's size.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "output_buffer.h"
#include "patterned_bytes.h"

namespace {

constexpr std::size_t large_sizes[] = {4095, 4096, 4097, 65535, 65536, 65537, 1, 2};

std::size_t buffer_size_of(std::uint8_t byte) {
  return byte < 0x80 ? 1 + byte % 64 : large_sizes[byte % 8];
}

}  // namespace

// Nothing to set up; the corpus replayer calls it as libFuzzer does.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) {
    return 0;
  }
  const std::size_t buffer_size = buffer_size_of(data[0]);
  const std::size_t taken_a_call = data[1] < 8 ? data[1] : (std::size_t{1} << (data[1] % 18)) + 1;
  const std::size_t fails_after = data[2] * std::size_t{97};
  std::string sunk;
  bool failed = false;
  std::string expected;
  std::size_t counted = 0;
  int write_error = 0;
  {
    output_buffer output(
        [&](const char* bytes, std::size_t count) -> std::ptrdiff_t {
          if (count == 0) {
            std::abort();  // asked to write nothing
          }
          if (failed || (fails_after != 0 && sunk.size() >= fails_after)) {
            failed = true;
            errno = ENOSPC;
            return -1;
          }
          const std::size_t taken = taken_a_call == 0 ? count : std::min(count, taken_a_call);
          sunk.append(bytes, taken);
          return static_cast<std::ptrdiff_t>(taken);
        },
        buffer_size);
    // Three buffers' worth and a kilobyte cross any buffer several times,
    // and a page when the sink takes a few bytes a call; more only slows
    // the search.
    const std::size_t most = std::min<std::size_t>(
        taken_a_call != 0 && taken_a_call < 8 ? 1 << 12 : 1 << 17, 3 * buffer_size + 1024);
    for (std::size_t i = 3; i < size && expected.size() < most; ++i) {
      const unsigned low_bits = data[i] & 0x3F;
      switch (data[i] >> 6) {
        case 0: {
          const std::string_view bytes = next_bytes(counted, low_bits);
          output.sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
          expected += bytes;
          break;
        }
        case 1: {
          const std::string_view byte = next_bytes(counted, 1);
          output.sputc(byte[0]);
          expected += byte;
          break;
        }
        case 2:
          output.pubsync();
          break;
        default: {
          // One or two buffers' worth, give or take two bytes.
          const std::size_t count = buffer_size * (1 + low_bits / 32) + (low_bits % 5) -
                                    std::min<std::size_t>(2, buffer_size);
          const std::string_view bytes = next_bytes(counted, count);
          output.sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
          expected += bytes;
        }
      }
    }
    output.pubsync();
    write_error = output.write_error();
  }
  const bool whole = !failed && sunk == expected && write_error == 0;
  const bool prefix_kept = failed && expected.compare(0, sunk.size(), sunk) == 0 &&
                           sunk.size() < expected.size() && write_error == ENOSPC;
  if (!whole && !prefix_kept) {
    std::fprintf(stderr, "buffer %zu, %zu a call, failing after %zu: wrote %zu of %zu bytes\n",
                 buffer_size, taken_a_call, fails_after, sunk.size(), expected.size());
    std::abort();
  }
  return 0;
}
