// Feeds arbitrary bytes to the whole dialogue as its standard input, through
// the program's own buffer, and requires exactly the output, the errors and
// the exit status of the plain reference dialogue, with no sanitizer
// tripping.
//
// The first three bytes set the run up (corpus/README.md says how), so that
// words, numbers, lines and line ends cross refills of blocks of every size,
// small and large, full and not, with a line feed or a CR LF as the input's
// line end; that writes fill output buffers of every size; and that lines
// outgrow the blocks of input and of the store that gathers them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include "first_difference.h"
#include "in_process_dialogue.h"
#include "input_buffer.h"
#include "output_buffer.h"

namespace {

constexpr std::size_t header_size = 3;

// Large ones need inputs that fill them.
constexpr std::size_t large_sizes[] = {4095,  4096,  4097,  8192,
                                       65535, 65536, 65537, input_buffer::default_block_size};

// The seven high bits of the third byte from 112 to 119 repeat a line of
// the body: 4 to the power of 1 plus their lowest two bits times, the
// second line or, where their third bit is set, the third. Such inputs run
// slowly, so they are few. 0 where no line is repeated.
unsigned repeat_power(std::uint8_t byte) {
  const unsigned seven_bits = byte >> 1;
  return seven_bits >= 112 && seven_bits < 120 ? 1 + (seven_bits & 3) : 0;
}

unsigned repeated_line(std::uint8_t byte) {
  return 1 + ((byte >> 3) & 1);
}

// A line repeated into a long one is read in large pieces, since byte by
// byte it would take a second.
std::size_t chunk_size(std::uint8_t byte, std::uint8_t third) {
  return byte < 0xC0 && repeat_power(third) == 0 ? 1 + byte % 64 : large_sizes[byte % 8];
}

std::size_t block_size(std::uint8_t byte, std::uint8_t third) {
  return byte < 0x80 && repeat_power(third) == 0 ? 1 + byte % 32 : large_sizes[byte % 8];
}

// Output buffers from a byte up, so that writes fill them exactly, and the
// program's own.
constexpr std::size_t output_sizes[] = {
    output_buffer::default_buffer_size, 1, 2, 3, 7, 8, 64, 4096};

// A long line's result goes through the program's own, since a byte at a
// time it would take a second.
std::size_t output_size(std::uint8_t byte) {
  const unsigned seven_bits = byte >> 1;
  return seven_bits < 112 ? output_sizes[seven_bits & 7] : output_sizes[0];
}

// No input grows past this by repeating a line: past the first blocks of
// the store that a long line is read into.
constexpr std::size_t repeated_input_limit = std::size_t{12} << 10;

// The body with its line number `line` (from 0) repeated `times` times
// within that line, as far as the limit allows, so that a line outgrows the
// input's blocks and the store that gathers it.
std::string with_line_repeated(std::string_view body, unsigned line, std::size_t times) {
  std::size_t start = 0;
  for (unsigned skipped = 0; skipped < line; ++skipped) {
    start = body.find('\n', start);
    if (start == std::string_view::npos) {
      return std::string(body);
    }
    ++start;
  }
  const std::size_t end = std::min(body.find('\n', start), body.size());
  const std::string_view repeated = body.substr(start, end - start);
  times = std::min(times, repeated_input_limit / std::max<std::size_t>(1, repeated.size()));
  std::string input(body.substr(0, start));
  input.reserve(body.size() + repeated.size() * times);
  for (std::size_t i = 0; i < times; ++i) {
    input.append(repeated);
  }
  return input.append(body.substr(end));
}

// Where a read hands over a large chunk, the body may be put near the end
// of the first block, behind blank lines, which the dialogue skips, so that
// it crosses into the second block, however large, wherever the byte says.
// Such inputs run slowly, so they are few, and smaller reads of them would
// run slower still. Below that, a line of the body may be repeated.
std::string input_of(std::string_view body, std::uint8_t byte, std::size_t chunk,
                     std::size_t block) {
  const unsigned seven_bits = byte >> 1;
  if (seven_bits < 120) {
    const unsigned power = repeat_power(byte);
    return power == 0 ? std::string(body)
                      : with_line_repeated(body, repeated_line(byte), std::size_t{1} << 2 * power);
  }
  std::string input;
  if (chunk >= large_sizes[0]) {
    const std::size_t before_the_end = seven_bits - 120;
    input.assign(block - std::min(block, before_the_end), '\n');
  }
  return input.append(body);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::ios::sync_with_stdio(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < header_size) {
    return 0;
  }
  const std::size_t chunk = chunk_size(data[0], data[2]);
  const std::size_t block = block_size(data[1], data[2]);
  const std::string_view line_end = data[2] & 1 ? "\r\n" : "\n";
  const std::string_view body(reinterpret_cast<const char*>(data) + header_size,
                              size - header_size);
  std::string input = input_of(body, data[2], chunk, block);
  const std::size_t input_size = input.size();
  // Blank lines before the first word change nothing that the dialogue
  // does, so the reference reads the body without them.
  const bool padded = input.size() > body.size() && repeat_power(data[2]) == 0;
  const in_process_run expected = reference_dialogue(padded ? std::string(body) : input, line_end);
  const in_process_run run =
      run_in_process(std::move(input), chunk, block, line_end, output_size(data[2]));
  if (run.output != expected.output || run.errors != expected.errors ||
      run.exit_status != expected.exit_status) {
    std::fprintf(stderr,
                 "chunk %zu, block %zu, output %zu, %zu bytes, line end %s: differs from the "
                 "reference\n",
                 chunk, block, output_size(data[2]), input_size,
                 line_end.size() == 2 ? "CR LF" : "LF");
    const std::string output = first_difference(run.output, expected.output);
    const std::string errors = first_difference(run.errors, expected.errors);
    if (!output.empty()) {
      std::fprintf(stderr, "standard output: %s\n", output.c_str());
    }
    if (!errors.empty()) {
      std::fprintf(stderr, "standard error: %s\n", errors.c_str());
    }
    if (run.exit_status != expected.exit_status) {
      std::fprintf(stderr, "exit status: %d where %d was expected\n", run.exit_status,
                   expected.exit_status);
    }
    std::abort();
  }
  return 0;
}
