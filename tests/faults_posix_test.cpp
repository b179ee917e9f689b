// Failures of input and output that only POSIX systems make: a device that
// is always full, the signal of a write to a pipe without a reader, a
// directory as standard input, and a connection reset in the middle of a
// line.

#include <gtest/gtest.h>

#include <string>

#include "dialogue_texts.h"
#include "run_program.h"
#include "same_bytes.h"

namespace {

using namespace dialogue_texts;

TEST(Faults, FullDiskIsAWriteError) {
  program_setup setup{"exit\n"};
  setup.output_to = output_kind::full_device;
  const program_run run = run_program(setup);
  EXPECT_EQ(run.errors, "valdren: write error: No space left on device" + line_end);
  EXPECT_EQ(run.exit_status, 1);
}

TEST(Faults, ReaderGoingAwayEndsTheProgram) {
  program_setup setup{"encrypt\n+ 1\n" + std::string(1 << 20, 'a') + "\nexit\n"};
  setup.output_to = output_kind::pipe_reader_leaves;
  setup.pipe_reader_takes = 100;
  const program_run run = run_program(setup);
  EXPECT_TRUE(same_bytes(run.output, banner.substr(0, 100)));
  constexpr int sigpipe = 13;  // on Linux, macOS and the BSDs alike
  EXPECT_EQ(run.exit_status, 128 + sigpipe);
}

TEST(Faults, DirectoryAsInputIsAReadError) {
  program_setup setup;
  setup.input_from = input_kind::directory;
  const program_run run = run_program(setup);
  EXPECT_TRUE(same_bytes(run.output, banner));
  EXPECT_EQ(run.errors, "valdren: read error: Is a directory" + line_end);
  EXPECT_EQ(run.exit_status, 1);
}

// As a stream tool does, it writes what it read before the error, and then
// says why it ends.
TEST(Faults, ReadFailingInTheMiddleOfATextEndsAfterItsNumerals) {
  program_setup setup{"encrypt\n+ 3\nab"};
  setup.input_from = input_kind::reset_after_text;
  const program_run run = run_program(setup);
  EXPECT_TRUE(
      same_bytes(run.output, banner + encrypt_prompts + "1100100 1100101 " + line_end + hint));
  EXPECT_EQ(run.errors, "valdren: read error: Connection reset by peer" + line_end);
  EXPECT_EQ(run.exit_status, 1);
}

}  // namespace
