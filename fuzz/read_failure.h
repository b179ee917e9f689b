// A source that fails: the reads hand over the input's first bytes, then
// one fails with an error, as a disk or a pipe's other end can make a read
// fail mid-word or mid-text; and what the program must write then. The
// targets that read take it from four bytes at the end of their input, so
// that the rest of the input means what it did without them.
#ifndef VALDREN_FUZZ_READ_FAILURE_H_
#define VALDREN_FUZZ_READ_FAILURE_H_

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "in_process_dialogue.h"
#include "input_buffer.h"

struct read_failure {
  bool fails = false;
  // Where the read fails: below 128, that many bytes before the input's
  // end, so that a short input's every byte and a long line's last ones
  // are near at hand; from 128, (where - 128) 127ths of the way in, so
  // that it fails anywhere in a long input too.
  std::uint8_t where = 0;
  int error = 0;
};

// The two bytes that, four from the end, make the source fail; then the
// error's number (0 for EIO) and where it fails. The mark alone at the end
// makes the source fail with EIO after every byte: libFuzzer lets its
// inputs grow a byte at a time, and in a minute the filter's reached 8
// bytes, too few for its header and four more.
constexpr std::uint8_t read_failure_mark[] = {0xFA, 0x11};
constexpr std::size_t read_failure_size = 4;

// The failure that the end of `data` asks for, which is then left out of
// `size`. Compared as memory, since libFuzzer then finds the bytes it
// compares with and puts them in place, where byte compares leave it to
// chance.
inline read_failure read_failure_at_end(const std::uint8_t* data, std::size_t& size) {
  if (size >= read_failure_size && std::memcmp(data + size - read_failure_size, read_failure_mark,
                                               sizeof read_failure_mark) == 0) {
    const std::uint8_t* const end = data + size - read_failure_size;
    size -= read_failure_size;
    return {true, end[3], end[2] == 0 ? EIO : end[2]};
  }
  if (size >= sizeof read_failure_mark &&
      std::memcmp(data + size - sizeof read_failure_mark, read_failure_mark,
                  sizeof read_failure_mark) == 0) {
    size -= sizeof read_failure_mark;
    return {true, 0, EIO};
  }
  return {};
}

// How many of `size` bytes are handed over before the read fails.
inline std::size_t bytes_before_failure(const read_failure& failure, std::size_t size) {
  if (!failure.fails) {
    return size;
  }
  if (failure.where < 128) {
    return size - std::min<std::size_t>(size, failure.where);
  }
  return size / 127 * (failure.where - 128u) + size % 127 * (failure.where - 128u) / 127;
}

// `source`, whose reads hand over at most `count` bytes in all and then
// fail with `error`.
inline input_source failing_after(input_source source, std::size_t count, int error) {
  const auto left = std::make_shared<std::size_t>(count);
  input_source failing;
  failing.read = [source = std::move(source), left, error](char* into, std::size_t room) {
    if (*left == 0) {
      errno = error;
      return std::ptrdiff_t{-1};
    }
    const std::ptrdiff_t got = source.read(into, std::min(room, *left));
    if (got > 0) {
      *left -= static_cast<std::size_t>(got);
    }
    return got;
  };
  return failing;
}

// What the dialogue must write where its read fails with `error` once the
// plain telling `expected` has read past the bytes it had: all it wrote
// but its farewell, then the error, and status 1.
inline in_process_run with_read_error(in_process_run expected, int error) {
  const std::string bye = "Bye~" + std::string(platform::text_line_end);
  if (expected.output.size() >= bye.size() &&
      expected.output.compare(expected.output.size() - bye.size(), bye.size(), bye) == 0) {
    expected.output.resize(expected.output.size() - bye.size());
  }
  expected.errors += "valdren: read error: " + std::string(std::strerror(error)) +
                     std::string(platform::text_line_end);
  expected.exit_status = 1;
  return expected;
}

#endif  // VALDREN_FUZZ_READ_FAILURE_H_
