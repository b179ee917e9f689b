// The program as a filter, as its users meet it: arguments, files and
// standard input, and its whole standard output, standard error and exit
// status, from the built program and in-process against the plain
// reference at many sizes of read.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogue_texts.h"
#include "in_process_filter.h"
#include "plain_readings.h"
#include "run_program.h"
#include "run_program_files.h"
#include "same_bytes.h"

namespace {

using namespace dialogue_texts;
using arguments = std::vector<std::string>;

// A folder of the test's own, for the files a run reads.
class FilterFiles : public testing::Test {
 protected:
  // Each test gets a folder named after itself, so tests that use the same file names, such as "a"
  // or "numerals", don't meet each other's files. The folder is removed before it is made as well
  // as in TearDown, because a run that was cut short may have left one with files in it.
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = temp_path(test->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Binary mode keeps the bytes as given, with no translation of line ends. The stream is a
  // temporary, so the file is flushed and closed when the statement ends, before a run can read
  // it. Writing a name again replaces what it held.
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder_ + "/" + name, std::ios::binary) << bytes;
  }
  // The program works in the test's folder, so arguments name files bare, as "a" and not by a full
  // path, and errors show the same bare names.
  program_run run(const arguments& given, const std::string& input = "",
                  bool errors_with_output = false) const {
    program_setup setup{input};
    setup.arguments = given;
    setup.working_folder = folder_;
    setup.errors_with_output = errors_with_output;
    return run_program(setup);
  }
  // An empty name gives the folder itself, with a '/' at its end.
  std::string path(const std::string& name) const { return folder_ + "/" + name; }

 private:
  std::string folder_;
};

// The counter is an int because a char could never reach 256, and the loop would not end.
std::string every_byte() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) {
    bytes += static_cast<char>(value);
  }
  return bytes;
}

// The numerals of `bytes` under a '+' key, worked out plainly.
std::string numerals_of(const std::string& bytes, long long amount) {
  std::string numerals;
  for (const char byte : bytes) {
    // Bytes count as signed: 0xff is -1, so under an amount of 128 it becomes 127 and is written
    // "1111111 ". The line end comes once, after the last numeral, and stands alone where there
    // are no bytes.
    numerals += binary_numeral(static_cast<signed char>(byte) + amount) + ' ';
  }
  return numerals + line_end;
}

// The lowest byte is -128, so 128 is the smallest amount that takes no byte below zero: -128 + 128
// = 0. Under 200 the sums reach 127 + 200 = 327, a numeral of nine digits, which must come back
// just as well.
TEST_F(FilterFiles, EveryByteComesBackUnderKeysThatKeepThem) {
  write("bytes", every_byte() + every_byte());
  for (const char* amount : {"128", "200"}) {
    const program_run encrypted = run({"encrypt", "+", amount, "bytes"});
    EXPECT_TRUE(
        same_bytes(encrypted.output, numerals_of(every_byte() + every_byte(), std::stoll(amount))));
    EXPECT_EQ(encrypted.errors, "");
    EXPECT_EQ(encrypted.exit_status, 0);
    // The output goes back in unchanged, with the space after each numeral and the line end, so
    // decrypting must give no byte for these.
    write("numerals", encrypted.output);
    const program_run decrypted = run({"decrypt", std::string("+") + amount, "numerals"});
    EXPECT_TRUE(same_bytes(decrypted.output, every_byte() + every_byte())) << amount;
    EXPECT_EQ(decrypted.errors, "");
    EXPECT_EQ(decrypted.exit_status, 0);
  }
}

TEST_F(FilterFiles, FilesAndStandardInputAreOneStreamInTheirOrder) {
  write("a", "ab");
  write("-h", "c");
  const struct {
    arguments given;
    std::string stream;
  } cases[] = {
      {{"encrypt", "+0", "a", "-", "a"},
       "ab"
       "in"
       "ab"},
      {{"encrypt", "+0", "-h", "-"},  // after the key, a FILE even where it starts with -
       "c"
       "in"},
      {{"encrypt", "+0", "--", "-h", "-"},  // one -- skipped; - still standard input
       "c"
       "in"},
      {{"encrypt", "+0", "--"}, "in"},
      {{"encrypt", "+0"}, "in"},
      {{"encrypt", "+0", "-", "-"}, "in"},  // the second finds standard input ended
  };
  // Under the key +0 each numeral is its byte's own value, so the expected output depends on the
  // order of the sources alone. One line end closes the whole stream, not one for each file.
  for (const auto& c : cases) {
    // The result is called run_ because a variable called run would hide the method in its own
    // initializer.
    const program_run run_ = run(c.given, "in");
    EXPECT_EQ(run_.output, numerals_of(c.stream, 0)) << c.given.back();
    EXPECT_EQ(run_.errors, "");
    EXPECT_EQ(run_.exit_status, 0);
  }
}

// The pieces "1000" and "001" make 1000001, which is 65. The key "- 1" took 1 away, so decrypting
// adds it back: 66 is "B", and 1000000, or 64, gives "A". Were the end of a file to end a numeral,
// there would be three bytes and not two.
TEST_F(FilterFiles, ANumeralRunsAcrossTheEndOfAFile) {
  write("first", "1000");
  write("second", "001\t1000000\n");
  const program_run run_ = run({"decrypt", "-", "1", "first", "second"});
  EXPECT_EQ(run_.output, "BA");
  EXPECT_EQ(run_.errors, "");
  EXPECT_EQ(run_.exit_status, 0);
}

TEST_F(FilterFiles, AFileThatCantBeOpenedIsToldAndTheOthersAreRead) {
  write("a", "a");
  write("b", "1000001 ");
  const std::string missing = file_error("missing", std::strerror(ENOENT));
  const program_run encrypted = run({"encrypt", "+0", "a", "missing", "a"});
  EXPECT_EQ(encrypted.output, numerals_of("aa", 0));
  EXPECT_EQ(encrypted.errors, missing);
  EXPECT_EQ(encrypted.exit_status, 1);
  // A missing file is told each time it is named, here as the first source and as the last, and
  // the status is 1 though "b" was decrypted in full.
  const program_run decrypted = run({"decrypt", "+0", "missing", "b", "missing"});
  EXPECT_EQ(decrypted.output, "A");
  EXPECT_EQ(decrypted.errors, missing + missing);
  EXPECT_EQ(decrypted.exit_status, 1);
}

// Told where standard output and standard error are one, the error comes
// after what the files before it gave, as it would from cat.
TEST_F(FilterFiles, AFileErrorFollowsTheOutputOfTheFilesBeforeIt) {
  write("a", "a");
  write("b", "1000001 ");
  const std::string missing = file_error("missing", std::strerror(ENOENT));
  const program_run encrypted = run({"encrypt", "+0", "a", "missing", "a"}, "", true);
  // The output before the error must be written out before the error is. Held back in a buffer,
  // the first numeral would show up after the message.
  EXPECT_EQ(encrypted.output, "1100001 " + missing + "1100001 " + line_end);
  const program_run decrypted = run({"decrypt", "+0", "b", "missing", "b"}, "", true);
  EXPECT_EQ(decrypted.output, "A" + missing + "A");
  EXPECT_EQ(decrypted.exit_status, 1);
}

TEST_F(FilterFiles, TheFileThatTakesTheOutputIsNotRead) {
  write("a", "a");
  write("out", "b");
  // The setup is made by hand because the fixture's run has no parameter for an output file.
  program_setup setup{""};
  setup.arguments = {"encrypt", "+0", "a", "out", "a"};
  setup.working_folder = path("");
  setup.output_file = path("out");
  const program_run run_ = run_program(setup);
  // The output is the whole content of "out": the "b" it held before the run, then what the run
  // added. Had "out" been read as a source, a numeral for "b" would stand between the two of "a".
  EXPECT_EQ(run_.output, "b" + numerals_of("aa", 0));
  EXPECT_EQ(run_.errors, file_error("out", input_is_output));
  EXPECT_EQ(run_.exit_status, 1);
}

// The defaults are those of a run that succeeds without a warning, so such rows stop after the
// output. The name becomes part of a test's name, so it must be unique in the table and hold
// letters, digits or underscores alone.
struct command_line_case {
  const char* name;
  arguments given;
  std::string output;
  std::string errors = "";
  int exit_status = 0;
};

// GoogleTest finds this function by the type of its argument and shows a parameter with it;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const command_line_case& c, std::ostream* out) {
  *out << c.name;
}

class CommandLineRun : public testing::TestWithParam<command_line_case> {};

// Standard input holds "a" for each.
TEST_P(CommandLineRun, IsWhatTheProgramWrites) {
  program_setup setup{"a"};
  setup.arguments = GetParam().given;
  const program_run run = run_program(setup);
  EXPECT_EQ(run.output, GetParam().output);
  EXPECT_EQ(run.errors, GetParam().errors);
  EXPECT_EQ(run.exit_status, GetParam().exit_status);
}

// The reference is held to the same table as the program, since other tests take its answers as
// the expected ones.
TEST_P(CommandLineRun, IsWhatTheReferenceTells) {
  const in_process_run run = reference_command_line(GetParam().given, {}, "a");
  EXPECT_EQ(run.output, GetParam().output);
  EXPECT_EQ(run.errors, GetParam().errors);
  EXPECT_EQ(run.exit_status, GetParam().exit_status);
}

// The argument comes with its quotation marks and escapes already in place.
std::string bad_key(const std::string& quoted) {
  return usage_error("bad key " + quoted + ", not a sign '+' or '-' and a whole number");
}

// The input "a" is 97, so +3 gives 100, or 1100100, and a minus sign on the amount turns the key
// around: "- -3" gives 100 too. The extreme amounts give 2^31 + 96 and 2^31 + 97, past a signed
// 32-bit number. Under -100 the sum is -3, which is written as 0 with a warning. Warnings leave
// the status at 0, while usage errors give 2 and no output. A long word is quoted up to its
// twentieth byte, the leading dash included.
const command_line_case command_lines[] = {
    {"Help", {"--help"}, usage},
    {"ShortHelpIgnoresWhatFollows", {"-h", "decrypt", "--bogus"}, usage},
    {"Version", {"--version"}, version},
    {"KeyInOneArgument", {"encrypt", "+3"}, "1100100 " + line_end},
    {"KeyInTwoArguments", {"encrypt", "-", "3"}, "1011110 " + line_end},
    {"NegativeAmount", {"encrypt", "+-3"}, "1011110 " + line_end},
    {"SignedAmountInTwoArguments", {"encrypt", "-", "-3"}, "1100100 " + line_end},
    {"LeadingZeros", {"encrypt", "+0003"}, "1100100 " + line_end},
    {"LargestAmount", {"encrypt", "+2147483647"}, "10000000000000000000000001100000 " + line_end},
    {"SmallestAmount",
     {"encrypt", "-", "-2147483648"},
     "10000000000000000000000001100001 " + line_end},
    {"LostBytesWarned", {"encrypt", "-100"}, "0 " + line_end, lost_warning("1 byte")},
    {"NotNumeralsWarned",
     {"decrypt", "+0"},
     std::string(1, '\0'),
     not_numerals_warning("1 word was not a binary numeral (\"a\")")},
    {"UnknownOption", {"--verbose"}, "", usage_error("unknown option \"--verbose\""), 2},
    {"DashAloneFirst", {"-"}, "", usage_error("unknown option \"-\""), 2},
    {"UnknownCommand", {"encode", "+3"}, "", usage_error("unknown command \"encode\""), 2},
    {"CommandWordsOfTheDialogueAreNoCommands",
     {"exit"},
     "",
     usage_error("unknown command \"exit\""),
     2},
    {"LongWordQuotedInPart",
     {"-abcdefghijklmnopqrstuvwxyz"},
     "",
     usage_error("unknown option \"-abcdefghijklmnopqrs\"..."),
     2},
    {"OddBytesEscaped", {"x\ty\"\\"}, "", usage_error("unknown command \"x\\x09y\\\"\\\\\""), 2},
    {"MissingKey", {"decrypt"}, "", usage_error("missing key after \"decrypt\""), 2},
    {"KeyWithoutSign", {"encrypt", "3"}, "", bad_key("\"3\""), 2},
    {"SignAlone", {"encrypt", "+"}, "", bad_key("\"+\""), 2},
    {"KeyWithSpaceInOneArgument", {"encrypt", "+ 3"}, "", bad_key("\"+ 3\""), 2},
    {"AmountNotWhole", {"encrypt", "+", "3.5"}, "", bad_key("\"+ 3.5\""), 2},
    {"AmountInHex", {"encrypt", "+0x10"}, "", bad_key("\"+0x10\""), 2},
    {"DoubleDashForKey", {"encrypt", "--"}, "", bad_key("\"--\""), 2},
    {"AmountOutOfRange",
     {"encrypt", "+2147483648"},
     "",
     usage_error("key amount out of range in \"+2147483648\""),
     2},
    {"AmountOutOfRangeInTwoArguments",
     {"decrypt", "-", "-2147483649"},
     "",
     usage_error("key amount out of range in \"- -2147483649\""),
     2},
};
// Each row runs both tests of CommandLineRun.
INSTANTIATE_TEST_SUITE_P(Filters, CommandLineRun, testing::ValuesIn(command_lines),
                         [](const auto& info) { return info.param.name; });

// Pieces of every size carry a numeral, a word that is no numeral, or
// the bytes of a file, across the end of a read and of a file.
TEST(FilterInProcess, IsTheReferenceWhateverSizeTheReadsAre) {
  // "cut" has no space at its end, so its digits join those of the next source: two of them in a
  // row read as 1100111001. "numerals" ends with a line end, which closes its last numeral.
  const memory_files files = {
      {"numerals", "1100100 1100101\t1100110 1101\n"},
      {"cut", "11001"},
      {"words", " x2 \v1111111111111111111111111111 abcdefghijklmnopqrstuvw"},
      {"empty", ""},
      {"bytes", every_byte()}};
  const arguments cases[] = {
      {"decrypt", "+3", "numerals", "cut", "numerals", "-", "words"},
      {"decrypt", "-", "1", "words", "missing", "cut"},
      {"decrypt", "+3", "empty", "cut", "cut", "empty"},
      {"encrypt", "-100", "bytes", "-", "missing", "bytes"},
      {"encrypt", "+", "2000", "--", "empty", "numerals"},
      {"encrypt", "+7", "empty"},
      {"decrypt", "+7", "empty"},
  };
  for (const arguments& given : cases) {
    // The reference takes no size of read, so one answer per case serves for all the sizes.
    const in_process_run expected = reference_command_line(given, files, "1001 \n abc");
    // A numeral of seven digits and its separator take 8 bytes, so reads of 7, 8 and 9 end just
    // before the separator, just after it, and inside the next numeral. Reads of 1 split
    // everything, and 4096 holds any of these sources whole.
    for (const std::size_t chunk : {1, 2, 3, 7, 8, 9, 16, 4096}) {
      const in_process_run run = run_command_line_in_process(given, files, "1001 \n abc", chunk, 7);
      const auto where = given[2] + ", chunk " + std::to_string(chunk);
      EXPECT_TRUE(same_bytes(run.output, expected.output)) << where;
      EXPECT_EQ(run.errors, expected.errors) << where;
      EXPECT_EQ(run.exit_status, expected.exit_status) << where;
    }
  }
}

// A name is shown as it is where nothing in it needs escaping.
TEST(FilterInProcess, NamesOfFilesAreShownBareOrQuoted) {
  // A bare name is shown in full, however long, while a quoted one is cut after 20 bytes of the
  // name, an escaped byte counting as one. A space inside a name needs no quotes, but one at
  // either end does, as does an empty name, whose place in the message could not be seen
  // otherwise.
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"plain name.txt", "plain name.txt"},
      {"a-rather-long-name-of-a-file-that-is-not-there",
       "a-rather-long-name-of-a-file-that-is-not-there"},
      {"tab\there", "\"tab\\x09here\""},
      {"quote\"", "\"quote\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"delete\x7f", "\"delete\\x7f\""},
      {"", "\"\""},
      {" lead", "\" lead\""},
      {"trail ", "\"trail \""},
      {"caf\xc3\xa9-and-a-name-longer-than-twenty", "\"caf\\xc3\\xa9-and-a-name-lon\"..."},
  };
  for (const auto& c : cases) {
    // No files are given, so opening any name fails and its error line shows the name. The output
    // is still a line end, because encrypting closes its line even when no source could be read.
    const in_process_run run = run_command_line_in_process({"encrypt", "+1", c.name}, {}, "", 4096);
    EXPECT_EQ(run.errors, file_error(c.shown, std::strerror(ENOENT)));
    EXPECT_EQ(run.output, line_end);
    EXPECT_EQ(run.exit_status, 1);
  }
}

}  // namespace
