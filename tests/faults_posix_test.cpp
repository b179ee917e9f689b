// Failures of input and output that only POSIX systems make: a device that
// is always full, the signal of a write to a pipe without a reader, a
// directory as standard input, and a connection reset in the middle of a
// line; and the same for the filters, with the file that standard output
// writes given as standard input.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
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
  EXPECT_EQ(run.errors, "valdren: write error: " + std::string(std::strerror(ENOSPC)) + line_end);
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
  EXPECT_EQ(run.errors, "valdren: read error: " + std::string(std::strerror(EISDIR)) + line_end);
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
  EXPECT_EQ(run.errors,
            "valdren: read error: " + std::string(std::strerror(ECONNRESET)) + line_end);
  EXPECT_EQ(run.exit_status, 1);
}

// The filters meet the same failures, and say so as the dialogue does;
// what was written before a failure stands.
TEST(FilterFaults, FullDiskIsAWriteError) {
  for (const char* command : {"encrypt", "decrypt"}) {
    program_setup setup{"1 1 1"};
    setup.arguments = {command, "+1"};
    setup.output_to = output_kind::full_device;
    const program_run run = run_program(setup);
    EXPECT_EQ(run.errors, "valdren: write error: " + std::string(std::strerror(ENOSPC)) + line_end);
    EXPECT_EQ(run.exit_status, 1);
  }
}

// Once the output has failed, the sources after are neither opened nor
// read: nothing they hold could be written, and no error of theirs told.
TEST(FilterFaults, AFailedOutputEndsTheReadingOfTheSources) {
  for (const char* command : {"encrypt", "decrypt"}) {
    std::string numerals;
    for (int i = 0; i < 1 << 19; ++i) {
      numerals += "1 ";
    }
    program_setup setup{numerals};
    setup.arguments = {command, "+1", "-", "no such file"};
    setup.output_to = output_kind::full_device;
    const program_run run = run_program(setup);
    EXPECT_EQ(run.errors, "valdren: write error: " + std::string(std::strerror(ENOSPC)) + line_end);
    EXPECT_EQ(run.exit_status, 1);
  }
}

// What --help and --version write fails as the results do.
TEST(Faults, FullDiskIsAWriteErrorForTheHelpAndTheVersion) {
  for (const char* option : {"--help", "--version"}) {
    program_setup setup;
    setup.arguments = {option};
    setup.output_to = output_kind::full_device;
    const program_run run = run_program(setup);
    EXPECT_EQ(run.errors, "valdren: write error: " + std::string(std::strerror(ENOSPC)) + line_end);
    EXPECT_EQ(run.exit_status, 1);
  }
}

TEST(FilterFaults, ReaderGoingAwayEndsTheProgram) {
  program_setup setup{std::string(1 << 20, 'a')};
  setup.arguments = {"encrypt", "+1"};
  setup.output_to = output_kind::pipe_reader_leaves;
  setup.pipe_reader_takes = 16;
  const program_run run = run_program(setup);
  EXPECT_EQ(run.output, "1100010 1100010 ");
  EXPECT_EQ(run.errors, "");
  constexpr int sigpipe = 13;
  EXPECT_EQ(run.exit_status, 128 + sigpipe);
}

TEST(FilterFaults, StandardInputThatFailsIsAReadError) {
  program_setup setup{"ab"};
  setup.arguments = {"encrypt", "+3"};
  setup.input_from = input_kind::reset_after_text;
  const program_run reset = run_program(setup);
  EXPECT_EQ(reset.output, "1100100 1100101 " + line_end);
  EXPECT_EQ(reset.errors,
            "valdren: read error: " + std::string(std::strerror(ECONNRESET)) + line_end);
  EXPECT_EQ(reset.exit_status, 1);

  setup.arguments = {"decrypt", "+3", "-", "/"};
  setup.input_from = input_kind::directory;
  const program_run directory = run_program(setup);
  EXPECT_EQ(directory.output, "");
  const std::string is_a_directory = std::strerror(EISDIR);
  EXPECT_EQ(directory.errors, "valdren: read error: " + is_a_directory + line_end +
                                  "valdren: /: " + is_a_directory + line_end);
  EXPECT_EQ(directory.exit_status, 1);
}

// A file opened where standard output was closed takes its place: the
// output still can't be written, and that is what is told.
TEST(FilterFaults, ClosedStandardOutputIsAWriteErrorWhateverTheFilesTakeItsPlace) {
  const std::string file = testing::TempDir() + "valdren_filter_faults_input";
  std::ofstream(file, std::ios::binary) << "a";
  program_setup setup;
  setup.arguments = {"encrypt", "+0", file};
  setup.output_to = output_kind::closed;
  const program_run run = run_program(setup);
  EXPECT_EQ(run.errors, "valdren: write error: " + std::string(std::strerror(EBADF)) + line_end);
  EXPECT_EQ(run.exit_status, 1);
  std::remove(file.c_str());
}

// Reading the file it writes, it would never end.
TEST(FilterFaults, StandardInputThatIsTheOutputFileIsNotRead) {
  const std::string output = testing::TempDir() + "valdren_filter_faults_output";
  std::ofstream(output, std::ios::binary) << "a";
  program_setup setup;
  setup.arguments = {"encrypt", "+0"};
  setup.input_from = input_kind::output_file;
  setup.output_file = output;
  const program_run run = run_program(setup);
  EXPECT_EQ(run.output, "a" + line_end);
  EXPECT_EQ(run.errors, "valdren: -: input file is output file" + line_end);
  EXPECT_EQ(run.exit_status, 1);
  std::remove(output.c_str());
}

// Only a regular file grows with what is written to it: a device that is
// both read and written, as /dev/null may be, is read as any other input.
TEST(FilterFaults, AnInputThatIsTheOutputDeviceIsRead) {
  program_setup setup;
  setup.arguments = {"encrypt", "+0", "-", "/dev/null"};
  setup.input_from = input_kind::empty_device;
  setup.output_file = "/dev/null";
  const program_run run = run_program(setup);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exit_status, 0);
}

}  // namespace
