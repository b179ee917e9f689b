// Holds the lanes that this build classes sixteen bytes with against the
// portable ones, and the scan of numerals on each vector unit the CPU has
// against a plain reading of its rule, over random blocks and lists of
// numerals, and says which units ran. It needs nothing but the standard
// library, so that CI can build it for arm64 and run it under an emulator,
// where the NEON lanes are the chosen ones, and run it under an emulator
// of an x86-64 CPU without AVX-512.

#include <cstddef>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "numeral_scan.h"
#include "plain_spaced_numerals.h"
#include "sixteen_bytes.h"
#include "vector_units.h"

namespace {

bool classes_agree(std::mt19937& random) {
  std::string bytes(16, '0');
  for (int round = 0; round < 200000; ++round) {
    for (char& byte : bytes) {
      byte = round % 2 != 0 ? "01 \n\t"[random() % 5] : static_cast<char>(random());
    }
    const sixteen_byte_classes chosen = chosen_lanes::classes_of_sixteen_bytes(bytes.data());
    const sixteen_byte_classes portable = portable_lanes::classes_of_sixteen_bytes(bytes.data());
    if (chosen.spaces != portable.spaces || chosen.others != portable.others) {
      return false;
    }
  }
  return true;
}

// Numerals of 1 to 18 digits one space apart, now and then a byte that is no
// digit, a line end or two spaces, and bytes past them.
std::string random_numerals(std::mt19937& random) {
  std::string text = " ";
  for (int count = static_cast<int>(random() % 200); count > 0; --count) {
    const auto length = 1 + random() % (random() % 8 == 0 ? 18 : 9);
    for (unsigned digit = 0; digit < length; ++digit) {
      text += random() % 97 == 0 ? 'x' : "01"[random() % 2];
    }
    text += random() % 53 == 0 ? "\n" : (random() % 61 == 0 ? "  " : " ");
  }
  return text + std::string(random() % 40, 'y');
}

bool scans_agree(std::mt19937& random, vector_unit unit) {
  for (int round = 0; round < 20000; ++round) {
    constexpr std::size_t before = scannable_bytes::readable_before;
    const std::string readable = std::string(before, '1') + random_numerals(random);
    const std::string_view text = std::string_view(readable).substr(before);
    std::string low_bytes(256, '?');
    const std::size_t room = 1 + random() % 250;
    const numeral_scan scanned =
        low_bytes_of_spaced_numerals(scannable(text, readable.data()), low_bytes.data(),
                                     low_bytes.data() + room, numeral_kernels_on(unit));
    low_bytes.resize(static_cast<std::size_t>(scanned.out - low_bytes.data()));
    const plain_scan expected = scan_plainly(text.data(), text.size(), room);
    if (scanned.stop != text.data() + expected.stop || low_bytes != expected.low_bytes) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main() {
  std::mt19937 random(1);
  if (!classes_agree(random)) {
    std::puts("the chosen lanes class bytes otherwise than the portable ones");
    return 1;
  }
  std::string ran;
  for (const vector_unit unit : vector_units_here()) {
    const std::string name(vector_unit_name(unit));
    if (!scans_agree(random, unit)) {
      std::printf("the scan of numerals on %s converts otherwise than its plain reading\n",
                  name.c_str());
      return 1;
    }
    ran += (ran.empty() ? "" : ", ") + name;
  }
  std::printf(
      "%s lanes agree with the portable ones, and the scan agrees with its plain reading "
      "on every vector unit this CPU has: %s\n",
      chosen_lanes::at_once ? "The chosen" : "Only the portable", ran.c_str());
  return 0;
}
