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

}  // namespace
