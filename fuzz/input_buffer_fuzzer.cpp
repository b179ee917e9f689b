// Reads bytes through the program's input buffer with the console reads,
// in any order, and requires exactly what the same reads of the same bytes
// give from an std::istringstream: the same words, lines, bytes and numbers,
// the same failed state, and the same text dropped from a line. A line is
// also read a piece at a time, as encryption reads its text.
//
// Four bytes set the run up: the chunk size a read of a pipe hands over and
// the buffer's block size (as the dialogue fuzzer's first two bytes), then
// bit 0: the input's line end is CR LF; bits 1-2: the input is handed over
// from memory as a pipe would (0 and 1), or is a real regular file on
// standard input (2 and 3); bit 3: three bytes after these four make the
// body long, below; then how many of the bytes after it are reads, one
// byte each, before the body, the bytes read.
//
// A long body starts with a piece of the body repeated to a size past the
// reads and blocks this chooses, and ends with the rest of the body: a
// base from the first of the three bytes' low three bits (the chunk size,
// the block size, 4095, 4096, 8192, 65536, 65537 or 262144), times 1 to 4
// (its bits 3 and 4), plus the second as a signed offset, so that a line
// ends on a read's or a block's end or a few bytes either side; the
// third's low five bits say how many of the body's first bytes are the
// piece (0: all of them). The pieces end a line, whose line feed stands
// where the size says, with the CR of a CR LF input just before it, so
// that the two are cut by a read or a block. A long body's chunk and block
// sizes are the large ones, chosen by byte % 8.
//
// Where the input ends in read_failure.h's four bytes, the source fails
// where they say, and the reads must fail there as at the body's end,
// with the buffer holding the read's error once the plain reading came to
// the end. A read that tells whether another word follows on the line is
// followed by that word's read, as decryption does, since it may leave the
// blanks before it to that read.
// A read byte from 0xF0 up reads a line a piece at a time: each piece must
// hold a byte or more and no line feed, and together they must be the line.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "console_input.h"
#include "input_buffer.h"
#include "plain_readings.h"
#include "platform.h"
#include "read_failure.h"
#include "redirected_console.h"

namespace {

constexpr std::size_t large_sizes[] = {4095,  4096,  4097,  8192,
                                       65535, 65536, 65537, input_buffer::default_block_size};

bool plainly_has_another_word(std::istream& in) {
  int next = in.peek();
  while (next != EOF && next != '\n' &&
         std::string_view(classic_white_space).find(static_cast<char>(next)) !=
             std::string_view::npos) {
    in.get();
    next = in.peek();
  }
  return next != EOF && next != '\n';
}

[[noreturn]] void differ(const char* read, std::size_t step) {
  std::fprintf(stderr, "read %zu (%s) differs from the plain reading\n", step, read);
  std::abort();
}

// Each piece is copied into memory of its own exact size, so that a piece
// that reaches past what the buffer holds trips AddressSanitizer.
std::string line_in_pieces() {
  std::string line;
  read_line_in_pieces([&line](std::string_view piece) {
    const std::unique_ptr<char[]> copy(new char[piece.size()]);
    std::copy(piece.begin(), piece.end(), copy.get());
    const std::string_view copied(copy.get(), piece.size());
    if (copied.empty() || copied.find('\n') != std::string_view::npos) {
      std::fprintf(stderr, "a piece of a line is empty or holds a line feed\n");
      std::abort();
    }
    line.append(copied);
  });
  return line;
}

// Each read but the line in pieces.
void read_once(std::uint8_t read, std::size_t step, std::istringstream& plain) {
  switch (read % 6) {
    case 0: {
      const std::string line = short_input_string_line();
      std::string expected;
      std::getline(plain, expected);
      if (line != expected) {
        differ("line", step);
      }
      break;
    }
    case 1: {
      std::string expected;
      plain >> expected;
      if (short_input_string_word() != expected) {
        differ("word", step);
      }
      break;
    }
    case 2: {
      char expected = '\0';
      plain >> expected;
      if (short_input_char() != expected) {
        differ("byte", step);
      }
      break;
    }
    case 3: {
      int expected = 0;
      plain >> expected;
      if (short_input_int() != expected) {
        differ("number", step);
      }
      break;
    }
    case 4: {
      // Once input has ended or failed, the reads fail at once.
      std::string rest;
      if (!plain.good()) {
        plain.setstate(std::ios::failbit);
      } else if (!std::getline(plain, rest) && rest.empty()) {
        plain.clear(std::ios::eofbit);  // nothing was left, which is no failure
      }
      const dropped_text dropped = discard_rest_of_line();
      const shown_text expected = shown_of_dropped(rest);
      if (dropped.kept != expected.kept || dropped.cut_short != expected.cut_short) {
        differ("rest of a line", step);
      }
      break;
    }
    default: {
      bool expected = false;
      if (!plain.good()) {
        plain.setstate(std::ios::failbit);
      } else {
        expected = plainly_has_another_word(plain);
      }
      if (line_has_another_word() != expected) {
        differ("whether another word follows", step);
      }
      // It may leave the blanks before that word to the word's read, as
      // decryption, which reads it next, does.
      if (expected) {
        std::string word;
        plain >> word;
        if (short_input_string_word() != word) {
          differ("word that follows", step);
        }
      }
    }
  }
}

// Does each read on both, and compares.
void read_both(std::uint8_t read, std::size_t step, std::istringstream& plain) {
  if (read >= 0xF0) {
    std::string expected;
    std::getline(plain, expected);
    if (line_in_pieces() != expected) {
      differ("line in pieces", step);
    }
  } else {
    read_once(read, step, plain);
  }
  if (std::cin.fail() != plain.fail()) {
    differ("failed state", step);
  }
}

// Standard input made a regular file that holds body.
void put_on_standard_input(std::string_view body) {
  const int file = memfd_create("input", 0);
  if (file < 0 || write(file, body.data(), body.size()) != static_cast<ssize_t>(body.size()) ||
      lseek(file, 0, SEEK_SET) != 0 || dup2(file, STDIN_FILENO) < 0) {
    std::perror("standard input");
    std::abort();
  }
  close(file);
}

// `piece` repeated up to `size` bytes, the last one cut short.
std::string repeated(std::string_view piece, std::size_t size) {
  std::string bytes;
  if (piece.empty()) {
    return bytes;
  }
  bytes.reserve(size);
  while (bytes.size() < size) {
    bytes.append(piece.substr(0, size - bytes.size()));
  }
  return bytes;
}

// The body made long by its three header bytes, `header`: its piece
// repeated up to a size this target reads or blocks by, times 1 to 4, plus
// a signed offset, where the line end follows. Past 4 KiB, where
// libFuzzer's own inputs stop, a CR that ends a read of 4 KiB or more went
// unfound before, since no input reached one.
std::string long_body(std::string_view body, const std::uint8_t* header, std::size_t chunk,
                      std::size_t block, std::string_view line_end) {
  const std::size_t bases[] = {chunk, block, 4095,  4096,
                               8192,  65536, 65537, input_buffer::default_block_size};
  const long long asked_size =
      static_cast<long long>(bases[header[0] % 8]) * (1 + (header[0] >> 3) % 4) +
      static_cast<std::int8_t>(header[1]);
  const auto line_end_at = static_cast<std::size_t>(std::max(asked_size, 0LL));
  const std::size_t asked = header[2] & 0x1F;
  const std::size_t piece = asked == 0 ? body.size() : std::min(asked, body.size());
  return repeated(body.substr(0, piece), line_end_at - std::min(line_end_at, line_end.size() - 1))
      .append(line_end)
      .append(body.substr(piece));
}

// Once the plain reading came to the end of what the source handed over,
// the buffer must have read past it, and so hold the error of the read
// that failed there; before, it must hold none, but for a CR LF input's
// last CR, which may be read on from or not as the reads fall.
void check_read_error(int error, const read_failure& failure, bool plain_ended, bool ends_on_cr) {
  const int expected = failure.fails && plain_ended ? failure.error : 0;
  if (error != expected && !(failure.fails && ends_on_cr && error == failure.error)) {
    std::fprintf(stderr, "the buffer holds read error %d where the plain reading has %d\n", error,
                 expected);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::ios::sync_with_stdio(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const read_failure failure = read_failure_at_end(data, size);
  if (size < 4) {
    return 0;
  }
  const std::size_t long_header = (data[2] & 8) != 0 ? 3 : 0;
  if (size - 4 < long_header || size - 4 - long_header < data[3]) {
    return 0;
  }
  // A long body is read in large pieces: a megabyte from a file a byte a
  // read took 14 s.
  const bool small_chunk = data[0] < 0xC0 && long_header == 0;
  const bool small_block = data[1] < 0x80 && long_header == 0;
  const std::size_t chunk = small_chunk ? 1 + data[0] % 64 : large_sizes[data[0] % 8];
  const std::size_t block = small_block ? 1 + data[1] % 32 : large_sizes[data[1] % 8];
  const std::string_view line_end = data[2] & 1 ? "\r\n" : "\n";
  const unsigned kind = (data[2] >> 1) & 3;
  const std::size_t reads_start = 4 + long_header;
  const std::basic_string_view<std::uint8_t> reads(data + reads_start, data[3]);
  std::string body(reinterpret_cast<const char*>(data) + reads_start + reads.size(),
                   size - reads_start - reads.size());
  if (long_header != 0) {
    body = long_body(body, data + 4, chunk, block, line_end);
  }
  const std::size_t handed_over = bytes_before_failure(failure, body.size());

  input_source source = chunked_source(body, chunk);
  if (kind >= 2) {
    put_on_standard_input(body);
    source = {platform::read_standard_input};
  }
  if (failure.fails) {
    source = failing_after(std::move(source), handed_over, failure.error);
  }
  input_buffer buffer(source, block, line_end);
  std::streambuf* const saved = install_input_buffer(std::cin, buffer);
  std::cin.clear();
  const std::string handed = body.substr(0, handed_over);
  std::istringstream plain(line_end == "\r\n" ? without_cr_before_lf(handed) : handed);
  for (std::size_t step = 0; step < reads.size(); ++step) {
    read_both(reads[step], step, plain);
  }
  const bool ends_on_cr = line_end.size() == 2 && !handed.empty() && handed.back() == '\r';
  check_read_error(buffer.read_error(), failure, plain.eof(), ends_on_cr);
  uninstall_input_buffer(std::cin, saved);
  std::cin.clear();
  return 0;
}
