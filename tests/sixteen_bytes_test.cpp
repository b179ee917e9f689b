/*
 * Holds both versions of classes_of_sixteen_bytes, chosen_lanes and portable_lanes, against a loop
 * that classes one byte at a time. The blocks come from a generator with a fixed seed, so a block
 * that fails comes back on the next run.
 */
#include "sixteen_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

// Bit i of a mask stands for bytes[i], and a 0 or 1 sets neither mask: a block starting "1 x" has
// bit 1 set in spaces and bit 2 in others. `bytes` must hold at least 16 bytes.
sixteen_byte_classes plain_classes(const std::string& bytes) {
  sixteen_byte_classes classes{0, 0};
  for (std::size_t i = 0; i < 16; ++i) {
    const bool space = bytes[i] == ' ';
    const bool digit = bytes[i] == '0' || bytes[i] == '1';
    classes.spaces |= static_cast<std::uint32_t>(space) << i;
    classes.others |= static_cast<std::uint32_t>(!space && !digit) << i;
  }
  return classes;
}

// Every byte value in every lane, among digits and spaces, and blocks of
// the bytes that numerals are made of, and of any bytes.
TEST(SixteenBytes, TheBuildsLanesClassAsAPlainLoopDoes) {
  std::mt19937 random(1);
  std::string bytes(16, '0');
  const auto expect_same = [&bytes] {
    const sixteen_byte_classes plain = plain_classes(bytes);
    for (const sixteen_byte_classes classes :
         {chosen_lanes::classes_of_sixteen_bytes(bytes.data()),
          portable_lanes::classes_of_sixteen_bytes(bytes.data())}) {
      EXPECT_EQ(classes.spaces, plain.spaces) << testing::PrintToString(bytes);
      EXPECT_EQ(classes.others, plain.others) << testing::PrintToString(bytes);
    }
  };
  for (int value = 0; value < 256; ++value) {
    for (std::size_t lane = 0; lane < 16; ++lane) {
      for (std::size_t i = 0; i < 16; ++i) {
        bytes[i] = "01 "[random() % 3];
      }
      bytes[lane] = static_cast<char>(value);
      expect_same();
    }
  }
  for (int block = 0; block < 1000; ++block) {
    for (char& byte : bytes) {
      byte = static_cast<char>(random());
    }
    expect_same();
  }
}

}  // namespace
