// Feeds arbitrary bytes to the whole dialogue as its standard input, through
// the program's own buffer, handed out in chunks and read in blocks whose
// sizes the first two bytes choose, so that words, numbers, lines and line
// ends cross refills at every place. The output and the exit status must be
// exactly those of the plain reference dialogue, and no sanitizer may trip.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "in_process_dialogue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::ios::sync_with_stdio(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const std::size_t chunk = 1 + data[0] % 64;
  const std::size_t block_size = 1 + data[1] % 32;
  const std::string input(reinterpret_cast<const char*>(data) + 2, size - 2);
  const dialogue_run run = run_in_process(input, chunk, block_size);
  const dialogue_run expected = reference_dialogue(input);
  if (run.output != expected.output || run.exit_status != expected.exit_status) {
    std::fprintf(stderr, "chunk %zu, block %zu: output or status differs from the reference\n",
                 chunk, block_size);
    std::abort();
  }
  return 0;
}
