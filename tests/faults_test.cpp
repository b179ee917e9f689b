// What the program does when its input or output fails it, or memory runs
// out: it ends, says why on standard error, and never reports success after
// losing output.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "dialogue_texts.h"
#include "run_valdren.h"

namespace {

using namespace dialogue_texts;

// A long encryption, so that output is still being written when it fails.
std::string long_encryption() {
  return "encrypt\n+ 1\n" + std::string(1 << 20, 'a') + "\nexit\n";
}

TEST(Faults, FullDiskIsAWriteError) {
  valdren_setup setup{"exit\n"};
  setup.output_path = "/dev/full";
  const valdren_run run = run_valdren(setup);
  EXPECT_EQ(run.errors, "valdren: write error: No space left on device\n");
  EXPECT_EQ(run.exit_status, 1);
}

TEST(Faults, ReaderGoingAwayEndsTheProgram) {
  valdren_setup setup{long_encryption()};
  setup.pipe_reader_takes = 100;
  const valdren_run run = run_valdren(setup);
  EXPECT_EQ(run.output, banner.substr(0, 100));
  EXPECT_EQ(run.exit_status, 128 + SIGPIPE);
}

TEST(Faults, BrokenPipeIsAWriteErrorWhenItsSignalIsIgnored) {
  valdren_setup setup{long_encryption()};
  setup.pipe_reader_takes = 100;
  setup.ignore_broken_pipe = true;
  const valdren_run run = run_valdren(setup);
  EXPECT_EQ(run.errors, "valdren: write error: Broken pipe\n");
  EXPECT_EQ(run.exit_status, 1);
}

TEST(Faults, EmptyInputEndsCleanly) {
  valdren_setup setup;
  setup.input_path = "/dev/null";
  const valdren_run run = run_valdren(setup);
  EXPECT_EQ(run.output, banner + bye);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exit_status, 0);
}

TEST(Faults, UnreadableInputIsAReadError) {
  const struct {
    const char* input_path;
    const char* errors;
  } cases[] = {
      {"", "valdren: read error: Bad file descriptor\n"},  // closed
      {"/", "valdren: read error: Is a directory\n"},
  };
  for (const auto& c : cases) {
    valdren_setup setup;
    setup.input_path = c.input_path;
    const valdren_run run = run_valdren(setup);
    EXPECT_EQ(run.output, banner) << c.errors;
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(run.exit_status, 1);
  }
}

// Address-space limits and the sanitizers' shadow memory don't mix.
#if defined(__SANITIZE_ADDRESS__)
#define VALDREN_ADDRESS_SPACE_IS_SHADOWED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VALDREN_ADDRESS_SPACE_IS_SHADOWED 1
#endif
#endif

class Memory : public testing::Test {
 protected:
  void SetUp() override {
#ifdef VALDREN_ADDRESS_SPACE_IS_SHADOWED
    GTEST_SKIP() << "address-space limits don't work under AddressSanitizer";
#endif
  }
  static constexpr long limit = 256L << 20;
};

TEST_F(Memory, RunningOutIsReportedNotACrash) {
  valdren_setup setup{"encrypt\n+ 1\n" + std::string(limit, 'a') + "\n"};
  setup.memory_limit = limit;
  const valdren_run run = run_valdren(setup);
  EXPECT_EQ(run.errors, "valdren: out of memory\n");
  EXPECT_EQ(run.exit_status, 1);
}

// Results several times the memory cap stream out: the text is held once
// and its numerals leave in chunks, and a numeral is kept as one byte.
TEST_F(Memory, LongLinesNeedMemoryLinearInTheirSize) {
  const std::size_t bytes = 48 << 20;
  std::string numerals;
  for (std::size_t i = 0; i < bytes; ++i) {
    numerals += "1 ";
  }
  valdren_setup encrypt{"encrypt\n- 96\n" + std::string(bytes, 'a') + "\n"};
  encrypt.memory_limit = limit;
  valdren_run run = run_valdren(encrypt);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_TRUE(run.output.find(numerals + "\n") != std::string::npos);

  valdren_setup decrypt{"decrypt\n" + numerals + "\n- 64\n"};
  decrypt.memory_limit = limit;
  run = run_valdren(decrypt);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_TRUE(run.output.find(std::string(bytes, 'A') + "\n") != std::string::npos);
}

}  // namespace
