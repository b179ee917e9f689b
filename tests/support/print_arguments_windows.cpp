// Writes the arguments that platform::program_arguments gives it, each
// followed by a NUL, so that a test can start it with a command line of
// its own and see the arguments the program would get from it.

#include <string>

#include "platform.h"

int main(int argc, char** argv) {
  platform::prepare_standard_streams();
  std::string written;
  for (const std::string& argument : platform::program_arguments(argc, argv)) {
    written += argument;
    written += '\0';
  }
  const platform::output_writer write = platform::standard_output_writer();
  for (std::size_t done = 0; done < written.size();) {
    const std::ptrdiff_t wrote = write(written.data() + done, written.size() - done);
    if (wrote <= 0) {
      return 1;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return 0;
}
