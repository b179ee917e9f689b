// What the program does when its input or output fails it: it ends, says
// why on standard error, and never reports success after losing output.
// The failures that only POSIX systems can make are in
// faults_posix_test.cpp.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "dialogue_texts.h"
#include "run_program.h"
#include "same_bytes.h"

namespace {

using namespace dialogue_texts;

// A long encryption, so that output is still being written when it fails.
std::string long_encryption() {
  return "encrypt\n+ 1\n" + std::string(1 << 20, 'a') + "\nexit\n";
}

TEST(Faults, BrokenPipeIsAWriteErrorWhenItsSignalIsIgnored) {
  program_setup setup{long_encryption()};
  setup.output_to = output_kind::pipe_reader_leaves;
  setup.pipe_reader_takes = 100;
  setup.broken_pipe = broken_pipe_signal::ignored;
  const program_run run = run_program(setup);
  EXPECT_EQ(run.errors, "valdren: write error: " + std::string(std::strerror(EPIPE)) + line_end);
  EXPECT_EQ(run.exit_status, 1);
}

// The reader leaves before the result line starts, so the first chunk of it
// fails and the command stops there.
TEST(Faults, WriteFailingInTheMiddleOfAResultLineEndsTheProgram) {
  program_session session(broken_pipe_signal::ignored);
  EXPECT_EQ(session.read_until(banner), banner);
  session.type("encrypt\n+ 1\n");
  EXPECT_EQ(session.read_until(encrypt_prompts), encrypt_prompts);
  session.stop_reading();
  session.type(std::string(1 << 20, 'a') + "\nexit\n");
  EXPECT_EQ(session.finish(), 1);
  EXPECT_EQ(session.errors(),
            "valdren: write error: " + std::string(std::strerror(EPIPE)) + line_end);
}

TEST(Faults, WriteFailingAtTheFarewellIsAnError) {
  program_session session(broken_pipe_signal::ignored);
  EXPECT_EQ(session.read_until(banner), banner);
  session.stop_reading();
  EXPECT_EQ(session.finish(), 1);  // the end of input, and then "Bye~"
  EXPECT_EQ(session.errors(),
            "valdren: write error: " + std::string(std::strerror(EPIPE)) + line_end);
}

TEST(Faults, EmptyInputEndsCleanly) {
  program_setup setup;
  setup.input_from = input_kind::empty_device;
  const program_run run = run_program(setup);
  EXPECT_TRUE(same_bytes(run.output, banner + bye));
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exit_status, 0);
}

TEST(Faults, ClosedInputIsAReadError) {
  program_setup setup;
  setup.input_from = input_kind::closed;
  const program_run run = run_program(setup);
  EXPECT_TRUE(same_bytes(run.output, banner));
  EXPECT_EQ(run.errors, "valdren: read error: " + std::string(std::strerror(EBADF)) + line_end);
  EXPECT_EQ(run.exit_status, 1);
}

}  // namespace
