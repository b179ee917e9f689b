// What the program does with lines near the size of the memory it may use:
// it needs memory linear in a line's size, and it reports running out
// rather than crashing. These tests take seconds, so they carry the label
// slow, and `ctest -LE slow` leaves them out. They cap the address space,
// which only POSIX systems can do and the sanitizers' shadow memory can't
// live with, so only those builds have them.

#include <gtest/gtest.h>

#include <string>

#include "run_program.h"

namespace {

constexpr long limit = 256L << 20;

TEST(Memory, RunningOutIsReportedNotACrash) {
  program_setup setup{"encrypt\n+ 1\n" + std::string(limit, 'a') + "\n"};
  setup.memory_limit = limit;
  const program_run run = run_program(setup);
  EXPECT_EQ(run.errors, "valdren: out of memory\n");
  EXPECT_EQ(run.exit_status, 1);
}

// Results several times the memory cap stream out: the text is held once
// and its numerals leave in chunks, and a numeral is kept as one byte.
TEST(Memory, LongLinesNeedMemoryLinearInTheirSize) {
  const std::size_t bytes = 48 << 20;
  std::string numerals;
  for (std::size_t i = 0; i < bytes; ++i) {
    numerals += "1 ";
  }
  program_setup encrypt{"encrypt\n- 96\n" + std::string(bytes, 'a') + "\n"};
  encrypt.memory_limit = limit;
  program_run run = run_program(encrypt);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_TRUE(run.output.find(numerals + "\n") != std::string::npos);

  program_setup decrypt{"decrypt\n" + numerals + "\n- 64\n"};
  decrypt.memory_limit = limit;
  run = run_program(decrypt);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_TRUE(run.output.find(std::string(bytes, 'A') + "\n") != std::string::npos);
}

}  // namespace
