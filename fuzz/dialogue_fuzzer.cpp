// Feeds arbitrary bytes to the whole dialogue as its standard input. Every
// run must end, greet first, say goodbye last and report success (input
// from memory can't fail), and trip no sanitizer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "dialogue_texts.h"
#include "redirected_console.h"

// The program's main, renamed for this build.
int valdren_main();

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Turned off once here, before any redirection: turning it off swaps in
  // the library's own stream buffers.
  std::ios::sync_with_stdio(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int status = 0;
  std::string output;
  {
    redirected_console console(std::string(reinterpret_cast<const char*>(data), size));
    status = valdren_main();
    output = console.output();
  }
  const bool ends_with_farewell = output.size() >= bye.size() &&
                                  output.compare(output.size() - bye.size(), bye.size(), bye) == 0;
  if (status != 0 || output.compare(0, banner.size(), banner) != 0 || !ends_with_farewell) {
    std::abort();
  }
  return 0;
}
