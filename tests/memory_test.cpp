// What the program does with lines far larger than the memory it may use:
// encryption streams and needs a few MiB whatever the line; decryption,
// whose key comes after its numerals, keeps one byte per numeral, and
// reports running out rather than crashing; as a filter, with its key
// first, decryption streams too. These tests take seconds, so
// they carry the label slow, and `ctest -LE slow` leaves them out. They cap
// the address space, which only POSIX systems can do and the sanitizers'
// shadow memory can't live with, so only those builds have them.

#include <gtest/gtest.h>

#include <string>

#include "run_program.h"

namespace {

constexpr std::size_t line_bytes = 48 << 20;

// The numeral 1, line_bytes times, one space after each.
const std::string& numeral_line() {
  static const std::string numerals = [] {
    std::string ones;
    ones.reserve(2 * line_bytes);
    for (std::size_t i = 0; i < line_bytes; ++i) {
      ones += "1 ";
    }
    return ones;
  }();
  return numerals;
}

// A cap three times smaller than the line: a line held whole, or a result
// line held whole, can't fit.
TEST(Memory, EncryptionNeedsAFewMiBWhateverTheLine) {
  program_setup encrypt{"encrypt\n- 96\n" + std::string(line_bytes, 'a') + "\n"};
  encrypt.memory_limit = 16L << 20;
  const program_run run = run_program(encrypt);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(run.output.find(numeral_line() + "\n") != std::string::npos);
}

TEST(Memory, DecryptionNeedsAByteANumeral) {
  program_setup decrypt{"decrypt\n" + numeral_line() + "\n- 64\n"};
  decrypt.memory_limit = 256L << 20;
  const program_run run = run_program(decrypt);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_TRUE(run.output.find(std::string(line_bytes, 'A') + "\n") != std::string::npos);
}

TEST(Memory, RunningOutIsReportedNotACrash) {
  program_setup decrypt{"decrypt\n" + numeral_line() + "\n- 64\n"};
  decrypt.memory_limit = 32L << 20;
  const program_run run = run_program(decrypt);
  EXPECT_EQ(run.errors, "valdren: out of memory\n");
  EXPECT_EQ(run.exit_status, 1);
}

// The filter knows its key first, so it streams: a line of numerals far
// larger than its cap, one numeral of which is as long as the cap itself.
TEST(Memory, DecryptionAsAFilterNeedsAFewMiBWhateverTheLine) {
  constexpr std::size_t numerals = 8 << 20;
  std::string line;
  line.reserve(8 * numerals + (16 << 20));
  for (std::size_t i = 0; i < numerals; ++i) {
    line += "1000001 ";
  }
  line += std::string(16 << 20, '0') + "1000010\n";
  program_setup decrypt{line};
  decrypt.arguments = {"decrypt", "-", "1"};
  decrypt.memory_limit = 16L << 20;
  const program_run run = run_program(decrypt);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(run.output == std::string(numerals, 'B') + "C");
}

// A word costs a few MiB however long it is: only a numeral's last digits
// decide its byte, only a word's start is quoted or told apart from a
// command. Here a numeral and a command word each four times the cap,
// beside the same dialogue with short words.
TEST(Memory, AWordOfAnyLengthNeedsAFewMiB) {
  constexpr std::size_t word_bytes = std::size_t{64} << 20;
  const auto dialogue = [](const std::string& zeros, const std::string& command) {
    return "decrypt\n1" + zeros + "1000001 x" + zeros + "\n+ 1\n" + command + "\nexit\n";
  };
  program_setup long_words{dialogue(std::string(word_bytes, '0'), std::string(word_bytes, 'e'))};
  long_words.memory_limit = 16L << 20;
  const program_run run = run_program(long_words);
  const program_run expected =
      run_program(program_setup{dialogue(std::string(20, '0'), std::string(8, 'e'))});
  EXPECT_EQ(run.exit_status, expected.exit_status) << run.errors;
  EXPECT_EQ(run.errors, expected.errors);
  EXPECT_TRUE(run.output == expected.output);
}

}  // namespace
