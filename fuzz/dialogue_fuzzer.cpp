// Feeds arbitrary bytes to the whole dialogue as its standard input, through
// the program's own buffer, and requires exactly the output, the errors and
// the exit status of the plain reference dialogue, with no sanitizer
// tripping.
//
// The first three bytes set the run up (corpus/README.md says how), so that
// words, numbers, lines and line ends cross refills of blocks of every size,
// small and large, full and not, with a line feed or a CR LF as the input's
// line end.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "console_buffer.h"
#include "in_process_dialogue.h"

namespace {

constexpr std::size_t header_size = 3;

// Large ones need inputs that fill them.
constexpr std::size_t large_sizes[] = {4095,  4096,  4097,  8192,
                                       65535, 65536, 65537, console_buffer::default_block_size};

std::size_t chunk_size(std::uint8_t byte) {
  return byte < 0xC0 ? 1 + byte % 64 : large_sizes[byte % 8];
}

std::size_t block_size(std::uint8_t byte) {
  return byte < 0x80 ? 1 + byte % 32 : large_sizes[byte % 8];
}

// Where a read hands over a large chunk, the body may be put near the end
// of the first block, behind blank lines, which the dialogue skips, so that
// it crosses into the second block, however large, wherever the byte says.
// Such inputs run slowly, so they are few, and smaller reads of them would
// run slower still.
std::string input_of(std::string_view body, std::uint8_t byte, std::size_t chunk,
                     std::size_t block) {
  const unsigned seven_bits = byte >> 1;
  std::string input;
  if (seven_bits >= 120 && chunk >= large_sizes[0]) {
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
  const std::size_t chunk = chunk_size(data[0]);
  const std::size_t block = block_size(data[1]);
  const std::string_view line_end = data[2] & 1 ? "\r\n" : "\n";
  const std::string input =
      input_of({reinterpret_cast<const char*>(data) + header_size, size - header_size}, data[2],
               chunk, block);
  const in_process_run run = run_in_process(input, chunk, block, line_end);
  const in_process_run expected = reference_dialogue(input, line_end);
  if (run.output != expected.output || run.errors != expected.errors ||
      run.exit_status != expected.exit_status) {
    std::fprintf(stderr,
                 "chunk %zu, block %zu, %zu bytes, line end %s: output, errors or status differ "
                 "from the reference\n",
                 chunk, block, input.size(), line_end.size() == 2 ? "CR LF" : "LF");
    std::abort();
  }
  return 0;
}
