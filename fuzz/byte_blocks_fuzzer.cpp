// Fills the program's page-backed byte store by single bytes, runs of any
// size written room after room, and writes into one room, then drains it a few bytes or a block
// at a time, and requires exactly the plain concatenation of what went in,
// and its size at every step.
//
// The first byte says how many bytes each visit of the drain takes at most:
// below 8, that many (0: all it is offered); from 8, 1 << (byte % 18) and
// one more, since a few bytes a visit over a large store take long. The
// second says how large the blocks grow: from 0x80, as the program's do;
// below, small, so that a few hundred bytes reach the blocks of pages: the
// first of 1 + bits 0-2 bytes, doubling up to that times 2 to the power of
// bits 3-4 from new, then pages of 1 + bits 5-6 system pages. Each byte after
// them is one step: its top two bits choose a single byte, a run of
// 1 << (low bits % 18) bytes and a few, a write of low-bits bytes into the
// room (no more than the room holds), or a check of the size.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "byte_blocks.h"
#include "patterned_bytes.h"
#include "platform.h"

namespace {

[[noreturn]] void fail(const char* what, std::size_t got, std::size_t expected) {
  std::fprintf(stderr, "%s: %zu where %zu is expected\n", what, got, expected);
  std::abort();
}

}  // namespace

// Nothing to set up; the corpus replayer calls it as libFuzzer does.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return 0;
}

namespace {

byte_blocks::block_sizes block_sizes_of(std::uint8_t byte) {
  if (byte >= 0x80) {
    return {};
  }
  const std::size_t first = 1 + (byte & 7);
  return {first, first << ((byte >> 3) & 3), platform::page_size() * (1 + ((byte >> 5) & 3))};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const std::size_t taken_a_visit = data[0] < 8 ? data[0] : (std::size_t{1} << (data[0] % 18)) + 1;
  byte_blocks blocks(block_sizes_of(data[1]));
  // What went in is the patterned bytes from the first on, so it is known
  // by its count alone, and needs no copy of its own.
  std::size_t counted = 0;
  // An eighth of a megabyte and a little more reaches the program's first
  // block of pages (past 124 KiB of small blocks), and 16 KiB several small
  // ones; more only slows the search, the more so
  // when the drain takes a few bytes a visit: a few hundred visits reach
  // past the small blocks into pages.
  const std::size_t most =
      std::min(data[1] >= 0x80 ? (std::size_t{1} << 17) + 8192 : std::size_t{1} << 14,
               taken_a_visit == 0 ? std::numeric_limits<std::size_t>::max() : taken_a_visit * 256);
  for (std::size_t i = 2; i < size && counted < most; ++i) {
    const unsigned low_bits = data[i] & 0x3F;
    switch (data[i] >> 6) {
      case 0: {
        const std::string_view byte = next_bytes(counted, 1);
        blocks.push_back(byte[0]);
        break;
      }
      case 1: {
        const std::string_view bytes =
            next_bytes(counted, (std::size_t{1} << (low_bits % 18)) + low_bits / 18);
        // Room after room, as the scan of numerals fills them.
        for (std::string_view rest = bytes; !rest.empty();) {
          const std::span<char> room = blocks.room();
          const std::size_t written = std::min(room.size(), rest.size());
          std::memcpy(room.data(), rest.data(), written);
          blocks.commit(written);
          rest.remove_prefix(written);
        }
        break;
      }
      case 2: {
        const std::span<char> room = blocks.room();
        if (room.empty()) {
          fail("room", 0, 1);
        }
        const std::string_view bytes =
            next_bytes(counted, std::min<std::size_t>(low_bits, room.size()));
        std::memcpy(room.data(), bytes.data(), bytes.size());
        blocks.commit(bytes.size());
        break;
      }
      default:
        if (blocks.size() != counted) {
          fail("size", blocks.size(), counted);
        }
    }
  }
  if (blocks.size() != counted) {
    fail("size before the drain", blocks.size(), counted);
  }
  std::size_t drained = 0;
  blocks.drain([&drained, counted, taken_a_visit](const char* bytes, std::size_t count) {
    if (count == 0) {
      fail("bytes offered to a visit", 0, 1);
    }
    const std::size_t taken = taken_a_visit == 0 ? count : std::min(count, taken_a_visit);
    std::size_t at = drained;
    if (std::memcmp(bytes, next_bytes(at, taken).data(), taken) != 0) {
      fail("a visit that differs from what went in, at offset (of all)", drained, counted);
    }
    drained += taken;
    return taken;
  });
  if (drained != counted) {
    fail("bytes drained", drained, counted);
  }
  if (blocks.size() != 0) {
    fail("size after the drain", blocks.size(), 0);
  }
  return 0;
}
