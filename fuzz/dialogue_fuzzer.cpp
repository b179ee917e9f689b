// Feeds arbitrary bytes to the whole dialogue as its standard input. Every
// run must end, greet first, say goodbye last and report success (input
// from memory can't fail), and trip no sanitizer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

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
  static const std::string banner =
      "Welcome to Valdren.\n"
      "Due to voice recognition reasons, this product cannot use Chinese.\n"
      "So, may I ask if you need to encrypt or decrypt?\n";
  static const std::string farewell = "Bye~\n";
  int status = 0;
  std::string output;
  {
    redirected_console console(std::string(reinterpret_cast<const char*>(data), size));
    status = valdren_main();
    output = console.output();
  }
  const bool ends_with_farewell =
      output.size() >= farewell.size() &&
      output.compare(output.size() - farewell.size(), farewell.size(), farewell) == 0;
  if (status != 0 || output.compare(0, banner.size(), banner) != 0 || !ends_with_farewell) {
    std::abort();
  }
  return 0;
}
