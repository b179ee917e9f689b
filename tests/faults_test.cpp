// What the program does when its input or output fails it, or memory runs
// out: it ends, says why on standard error, and never reports success after
// losing output.

#include <gtest/gtest.h>

#include <string>

#include "dialogue_texts.h"
#include "run_program.h"

namespace {

using namespace dialogue_texts;

// A long encryption, so that output is still being written when it fails.
std::string long_encryption() {
  return "encrypt\n+ 1\n" + std::string(1 << 20, 'a') + "\nexit\n";
}

// Runs the setup, or skips the test where it means nothing.
#define RUN_OR_SKIP(setup, run)                   \
  if (const char* why = why_unsupported(setup)) { \
    GTEST_SKIP() << why;                          \
  }                                               \
  const program_run run = run_program(setup)

TEST(Faults, FullDiskIsAWriteError) {
  program_setup setup{"exit\n"};
  setup.output_to = output_kind::full_device;
  RUN_OR_SKIP(setup, run);
  EXPECT_EQ(run.errors, "valdren: write error: No space left on device" + line_end);
  EXPECT_EQ(run.exit_status, 1);
}

TEST(Faults, ReaderGoingAwayEndsTheProgram) {
  program_setup setup{long_encryption()};
  setup.output_to = output_kind::pipe_reader_leaves;
  setup.pipe_reader_takes = 100;
  RUN_OR_SKIP(setup, run);
  EXPECT_EQ(run.output, banner.substr(0, 100));
  constexpr int broken_pipe_signal = 13;  // SIGPIPE, wherever there is one
  EXPECT_EQ(run.exit_status, 128 + broken_pipe_signal);
}

TEST(Faults, BrokenPipeIsAWriteErrorWhenItsSignalIsIgnored) {
  program_setup setup{long_encryption()};
  setup.output_to = output_kind::pipe_reader_leaves;
  setup.pipe_reader_takes = 100;
  setup.broken_pipe_signal_ignored = true;
  RUN_OR_SKIP(setup, run);
  EXPECT_EQ(run.errors, "valdren: write error: Broken pipe" + line_end);
  EXPECT_EQ(run.exit_status, 1);
}

// The reader leaves before the result line starts, so the first chunk of it
// fails and the command stops there.
TEST(Faults, WriteFailingInTheMiddleOfAResultLineEndsTheProgram) {
  program_session session(true);
  EXPECT_EQ(session.read_until(banner), banner);
  session.type("encrypt\n+ 1\n");
  EXPECT_EQ(session.read_until(encrypt_prompts), encrypt_prompts);
  session.stop_reading();
  session.type(std::string(1 << 20, 'a') + "\nexit\n");
  EXPECT_EQ(session.finish(), 1);
  EXPECT_EQ(session.errors(), "valdren: write error: Broken pipe" + line_end);
}

TEST(Faults, WriteFailingAtTheFarewellIsAnError) {
  program_session session(true);
  EXPECT_EQ(session.read_until(banner), banner);
  session.stop_reading();
  EXPECT_EQ(session.finish(), 1);  // the end of input, and then "Bye~"
  EXPECT_EQ(session.errors(), "valdren: write error: Broken pipe" + line_end);
}

TEST(Faults, EmptyInputEndsCleanly) {
  program_setup setup;
  setup.input_from = input_kind::empty_device;
  RUN_OR_SKIP(setup, run);
  EXPECT_EQ(run.output, banner + bye);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exit_status, 0);
}

TEST(Faults, ClosedInputIsAReadError) {
  program_setup setup;
  setup.input_from = input_kind::closed;
  RUN_OR_SKIP(setup, run);
  EXPECT_EQ(run.output, banner);
  EXPECT_EQ(run.errors, "valdren: read error: Bad file descriptor" + line_end);
  EXPECT_EQ(run.exit_status, 1);
}

TEST(Faults, DirectoryAsInputIsAReadError) {
  program_setup setup;
  setup.input_from = input_kind::directory;
  RUN_OR_SKIP(setup, run);
  EXPECT_EQ(run.output, banner);
  EXPECT_EQ(run.errors, "valdren: read error: Is a directory" + line_end);
  EXPECT_EQ(run.exit_status, 1);
}

}  // namespace
