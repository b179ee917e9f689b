// The arguments read into what the program does: each form of the command
// line and each way a key can be written, accepted or refused.

#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using arguments = std::vector<std::string>;

// An empty list is valid input, not a usage error.
TEST(CommandLine, NoArgumentsHoldTheDialogue) {
  EXPECT_EQ(parse_command_line({}).action, program_action::dialogue);
}

// Only the first argument can be an option, and it settles the action: "--help" wins even with
// "--bogus" behind it. After a command and its key the same word is a file name, so the action is
// filter.
TEST(CommandLine, OptionsStandOnlyFirstAndIgnoreWhatFollows) {
  const struct {
    arguments given;
    program_action action;
  } cases[] = {
      {{"--help"}, program_action::help},
      {{"-h", "encrypt"}, program_action::help},
      {{"--help", "--bogus"}, program_action::help},
      {{"--version"}, program_action::version},
      {{"--version", "x"}, program_action::version},
      {{"encrypt", "+1", "--help"}, program_action::filter},  // a file called --help
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_command_line(c.given).action, c.action) << c.given.front();
  }
}

// The first character is the sign and the rest a number that may carry a sign of its own: "+-5"
// gives '+' and -5. The two are kept apart, not combined, so "--2147483648" gives '-' and the
// lowest int, written here as -2147483647 - 1 because 2147483648 does not fit an int.
TEST(CommandLine, KeysAcceptedInOneArgumentOrTwo) {
  const struct {
    arguments key;
    char sign;
    int amount;
  } cases[] = {
      {{"+3"}, '+', 3},
      {{"-100"}, '-', 100},
      {{"+128"}, '+', 128},
      {{"+-5"}, '+', -5},
      {{"-+5"}, '-', 5},
      {{"++5"}, '+', 5},
      {{"+0"}, '+', 0},
      {{"+0000000000000000000000007"}, '+', 7},
      {{"+2147483647"}, '+', 2147483647},
      {{"--2147483648"}, '-', -2147483647 - 1},
      {{"+", "3"}, '+', 3},
      {{"-", "100"}, '-', 100},
      {{"-", "-5"}, '-', -5},
      {{"+", "+0"}, '+', 0},
  };
  for (const auto& c : cases) {
    arguments given = {"decrypt"};
    given.insert(given.end(), c.key.begin(), c.key.end());
    const command_line line = parse_command_line(given);
    // Stops the test at once, since the filter's fields are worth checking only when the action is
    // filter.
    ASSERT_EQ(line.action, program_action::filter) << c.key.front();
    EXPECT_EQ(line.filter.command, filter_command::decrypt);
    EXPECT_EQ(line.filter.sign, c.sign) << c.key.front();
    EXPECT_EQ(line.filter.amount, c.amount) << c.key.front();
    // With no file named, the list is not empty but holds a single "-".
    EXPECT_EQ(line.filter.files, arguments{"-"}) << c.key.front();
  }
}

// The word is what the fault is about: the command when its key is missing, otherwise the refused
// argument. A key given in two arguments is joined by one space, so "+" and "x" give "+ x". A
// well-formed number one past int's range, such as +2147483648, is a different fault from a
// malformed one. The row with "file" is accepted, and its word stays empty.
TEST(CommandLine, RefusedArgumentsSayWhyAndAboutWhat) {
  const struct {
    arguments given;
    usage_fault fault;
    std::string word;
  } cases[] = {
      {{"-"}, usage_fault::unknown_option, "-"},
      {{"--"}, usage_fault::unknown_option, "--"},
      {{"-v"}, usage_fault::unknown_option, "-v"},
      {{"--help=x"}, usage_fault::unknown_option, "--help=x"},
      {{"Encrypt", "+1"}, usage_fault::unknown_command, "Encrypt"},
      {{""}, usage_fault::unknown_command, ""},
      {{"exit"}, usage_fault::unknown_command, "exit"},
      {{"encrypt"}, usage_fault::missing_key, "encrypt"},
      {{"decrypt"}, usage_fault::missing_key, "decrypt"},
      {{"encrypt", "3"}, usage_fault::bad_key, "3"},
      {{"encrypt", ""}, usage_fault::bad_key, ""},
      {{"encrypt", "*3"}, usage_fault::bad_key, "*3"},
      {{"encrypt", "+"}, usage_fault::bad_key, "+"},
      {{"encrypt", "+", "-"}, usage_fault::bad_key, "+ -"},
      {{"encrypt", "+", "x"}, usage_fault::bad_key, "+ x"},
      {{"encrypt", "+", "3", "file"}, usage_fault::none, ""},
      {{"encrypt", "+ 3"}, usage_fault::bad_key, "+ 3"},
      {{"encrypt", "+3.5"}, usage_fault::bad_key, "+3.5"},
      {{"encrypt", "+0x10"}, usage_fault::bad_key, "+0x10"},
      {{"encrypt", "+3 "}, usage_fault::bad_key, "+3 "},
      {{"encrypt", "+--3"}, usage_fault::bad_key, "+--3"},
      {{"encrypt", "--", "+3"}, usage_fault::bad_key, "--"},
      {{"encrypt", "+2147483648"}, usage_fault::amount_out_of_range, "+2147483648"},
      {{"encrypt", "--2147483649"}, usage_fault::amount_out_of_range, "--2147483649"},
      {{"encrypt", "-", "99999999999999999999999"},
       usage_fault::amount_out_of_range,
       "- 99999999999999999999999"},
  };
  for (const auto& c : cases) {
    const command_line line = parse_command_line(c.given);
    // Labels a failure with the second argument, or the first if it stands alone, so each row
    // needs at least one.
    const std::string where = c.given.size() > 1 ? c.given[1] : c.given[0];
    EXPECT_EQ(line.fault, c.fault) << where;
    EXPECT_EQ(line.word, c.word) << where;
    EXPECT_EQ(line.action,
              c.fault == usage_fault::none ? program_action::filter : program_action::usage_error)
        << where;
  }
}

// Just one "--" directly after the key is dropped, so "--", "--" leaves a file called "--". Once a
// file has been named, as in "a", "--", it is kept. Dropping the only argument leaves the default
// "-".
TEST(CommandLine, FilesFollowTheKeyAfterOneDoubleDash) {
  const struct {
    arguments after_key;
    arguments files;
  } cases[] = {
      {{}, {"-"}},
      {{"--"}, {"-"}},
      {{"a", "-", "b"}, {"a", "-", "b"}},
      {{"--", "-h", "--"}, {"-h", "--"}},
      {{"--", "--"}, {"--"}},  // as the help names a first file --
      {{"--", "--", "--"}, {"--", "--"}},
      {{"a", "--"}, {"a", "--"}},
      {{"-"}, {"-"}},
      {{"*.txt"}, {"*.txt"}},
  };
  for (const auto& c : cases) {
    // The key takes two arguments here, so a "-" after the 7 must be read as a file and not as
    // another sign.
    arguments given = {"encrypt", "-", "7"};
    given.insert(given.end(), c.after_key.begin(), c.after_key.end());
    const command_line line = parse_command_line(given);
    ASSERT_EQ(line.action, program_action::filter);
    EXPECT_EQ(line.filter.files, c.files);
    // The key must come out the same whatever follows it.
    EXPECT_EQ(line.filter.sign, '-');
    EXPECT_EQ(line.filter.amount, 7);
  }
}

}  // namespace
