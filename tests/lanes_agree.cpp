// Holds the lanes that this build classes sixteen bytes with against the
// portable ones, and the scan of numerals by blocks against the scan one
// numeral at a time, over random blocks and lists of numerals. It needs
// nothing but the standard library, so that CI can build it for arm64 and
// run it under an emulator, where the NEON lanes are the chosen ones.

#include <cstdio>
#include <random>
#include <string>

#include "binary_numerals.h"
#include "sixteen_bytes.h"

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

bool scans_agree(std::mt19937& random) {
  for (int round = 0; round < 20000; ++round) {
    const std::string text = random_numerals(random);
    std::string by_blocks(256, '?');
    std::string one_at_a_time(256, '?');
    const std::size_t room = 1 + random() % 250;
    const numeral_scan a = low_bytes_of_spaced_numerals(text.data(), text.data() + text.size(),
                                                        by_blocks.data(), by_blocks.data() + room);
    const numeral_scan b = low_bytes_of_spaced_numerals_one_at_a_time(
        text.data(), text.data() + text.size(), one_at_a_time.data(), one_at_a_time.data() + room);
    by_blocks.resize(static_cast<std::size_t>(a.out - by_blocks.data()));
    one_at_a_time.resize(static_cast<std::size_t>(b.out - one_at_a_time.data()));
    if (a.stop != b.stop || by_blocks != one_at_a_time) {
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
  if (!scans_agree(random)) {
    std::puts("the scan by blocks converts otherwise than the scan one numeral at a time");
    return 1;
  }
  std::printf("%s lanes agree with the portable ones and the scans agree\n",
              chosen_lanes::at_once ? "The chosen" : "Only the portable");
  return 0;
}
