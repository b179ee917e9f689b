// Runs a fuzz target over every input in the folders or files it is given,
// so that the seeds and every input that once failed are checked on each
// test run, with or without a fuzzer.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The input's name goes first, so that a target that aborts on it is seen
// to have failed on that input, which this program replays alone when it
// is given the file instead of its folder.
void replay(const std::filesystem::path& path) {
  std::cerr << "replaying " << path.string() << std::endl;
  std::ifstream file(path, std::ios::binary);
  const std::string input{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  int replayed = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_directory(argv[i])) {
      for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
        inputs.push_back(entry.path());
      }
    } else {
      inputs.emplace_back(argv[i]);
    }
    for (const auto& input : inputs) {
      replay(input);
      ++replayed;
    }
  }
  std::cerr << "replayed " << replayed << " inputs" << std::endl;
  return replayed > 0 ? 0 : 1;
}
