// The dialogue as a user meets it, a standard input and its whole standard
// output, standard error and exit status: the tables of transcripts, run
// through the built program and in-process at every size the input may
// arrive in, and held against the fuzzer's reference; and whole sessions.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "byte_blocks.h"
#include "console_input.h"
#include "dialogue_texts.h"
#include "in_process_dialogue.h"
#include "main.h"
#include "redirected_console.h"
#include "run_program.h"
#include "same_bytes.h"

namespace {

using namespace dialogue_texts;

struct transcript {
  const char* name;
  std::string input;
  std::string output_after_banner;
  std::string errors = "";
  int exit_status = 0;
};

void PrintTo(const transcript& t, std::ostream* out) {
  *out << t.name;
}

class Transcript : public testing::TestWithParam<transcript> {};

TEST_P(Transcript, IsWhatTheProgramWrites) {
  const program_run run = run_program(GetParam().input);
  EXPECT_TRUE(same_bytes(run.output, banner + GetParam().output_after_banner));
  EXPECT_TRUE(same_bytes(run.errors, GetParam().errors));
  EXPECT_EQ(run.exit_status, GetParam().exit_status);
}

// The dialogue fuzzer holds the program against a plain reference, which
// must tell every transcript as the program does.
TEST_P(Transcript, IsWhatTheFuzzersReferenceTells) {
  const in_process_run expected = reference_dialogue(GetParam().input);
  EXPECT_TRUE(same_bytes(expected.output, banner + GetParam().output_after_banner));
  EXPECT_TRUE(same_bytes(expected.errors, GetParam().errors));
  EXPECT_EQ(expected.exit_status, GetParam().exit_status);
}

// Input arrives in pieces of any size, from a pipe or a terminal, and each
// read must carry a word, a number, a line or a line end across the places
// where one piece ends and the buffer reads the next.
constexpr std::size_t block = input_buffer::default_block_size;
const std::size_t chunk_sizes[] = {1,    2,    3,     7,         8,     9,        4095,
                                   4096, 4097, 65536, block - 1, block, block + 1};

void expect_at_every_chunk_size(const transcript& expected, std::string_view input_line_end) {
  for (const std::size_t chunk : chunk_sizes) {
    const in_process_run run = run_in_process(expected.input, chunk, block, input_line_end);
    const auto where = "chunk " + std::to_string(chunk);
    EXPECT_TRUE(same_bytes(run.output, banner + expected.output_after_banner)) << where;
    EXPECT_TRUE(same_bytes(run.errors, expected.errors)) << where;
    EXPECT_EQ(run.exit_status, expected.exit_status) << where;
  }
}

TEST_P(Transcript, IsTheSameWhateverSizeTheInputArrivesIn) {
  expect_at_every_chunk_size(GetParam(), line_end);
}

const transcript command_loop[] = {
    {"ExitAlone", "exit\n", hint + bye},
    {"ExitWithoutLineEnd", "exit", hint + bye},
    {"CapitalisedExitIsNoCommand", "EXIT\nExit\nexit\n", hint + hint + hint + bye},
    {"SeveralWordsOnOneLine", "hello exit\n", hint + hint + bye},
    {"EmptyAndBlankLinesGetNoHint", "\n   \n\t\n exit\n", hint + bye},
    {"EndOfInputEndsTheLoop", "hello\n", hint + bye},
    {"EmptyInput", "", bye},
    {"CarriageReturnEndsAWord", "exit\r\n", hint + bye},
    {"WordsAfterExitAreLeftUnread", "exit encrypt\n", hint + bye},
};
INSTANTIATE_TEST_SUITE_P(CommandLoop, Transcript, testing::ValuesIn(command_loop),
                         [](const auto& info) { return info.param.name; });

// A byte below 0x21 that is no white space belongs to the word, wherever it
// falls among the eight bytes that the scan of a word takes at once; the
// time limit ends a scan that would step back to it for ever.
TEST(CommandLoop, AControlByteBelongsToTheCommandWord) {
  for (const std::string word : {"ab\001cdefghij", "\001bcdefghijkl", "abcdefg\001ijkl",
                                 "abcdefgh\001jkl", "exit\001\002\003\004\005\006\007\010"}) {
    program_setup setup{word + "\nexit\n"};
    setup.time_limit = 10;
    const program_run run = run_program(setup);
    ASSERT_EQ(run.exit_status, 0) << testing::PrintToString(word);
    EXPECT_TRUE(same_bytes(run.output, banner + hint + hint + bye)) << testing::PrintToString(word);
    EXPECT_EQ(run.errors, "") << testing::PrintToString(word);
  }
}

const transcript encrypt[] = {
    {"ShiftsEachByte", "encrypt\n+ 3\n^_`\nexit\n",
     encrypt_prompts + "1100001 1100010 1100011 " + line_end + hint + hint + bye},
    {"KeyOnTheCommandLine", "encrypt + 1\n`a\nexit\n",
     encrypt_prompts + "1100001 1100010 " + line_end + hint + hint + bye},
    {"SignAndAmountWithoutSpace", "encrypt\n-0\na b\n",
     encrypt_prompts + "1100001 100000 1100010 " + line_end + hint + bye},
    {"RestOfTheKeyLineIsDropped", "encrypt\n+ 1 extra words\nA\n",
     encrypt_prompts + "1000010 " + line_end + hint + bye, ignored_warning("\"extra words\"")},
    {"EmptyText", "encrypt\n+ 3\n\nexit\n", encrypt_prompts + line_end + hint + hint + bye},
    {"InvalidSign", "encrypt\n* 3\nabc\nexit\n",
     encrypt_prompts + invalid_key + line_end + hint + hint + bye},
    {"InvalidSignWithEmptyText", "encrypt\n* 3\n\n", encrypt_prompts + line_end + hint + bye},
    {"InvalidSignWithBlankText", "encrypt\n* 3\n \t \nexit\n",
     encrypt_prompts + invalid_key + line_end + hint + hint + bye},
    {"DigitAsSign", "encrypt\n3\n1\nabc\n", encrypt_prompts + invalid_key + line_end + hint + bye},
    {"CodesOfZeroOrLessAreZero", "encrypt\n- 98\nabc\n",
     encrypt_prompts + "0 0 1 " + line_end + hint + bye, lost_warning("1 byte")},
    {"HighBytesHaveNegativeCodes", "encrypt\n+ 200\n\xff\x80\n",
     encrypt_prompts + "11000111 1001000 " + line_end + hint + bye},
    {"ZeroByteIsEncrypted", std::string("encrypt\n+ 1\n\0\n", 14),
     encrypt_prompts + "1 " + line_end + hint + bye},
    {"CodesAbove1023KeepAllTheirDigits", "encrypt\n+ 2000\na\n",
     encrypt_prompts + "100000110001 " + line_end + hint + bye},
    {"LargestAmount", "encrypt\n+ 2147483647\na\n",
     encrypt_prompts + "10000000000000000000000001100000 " + line_end + hint + bye},
    {"SubtractingTheSmallestAmount", "encrypt\n- -2147483648\na\n",
     encrypt_prompts + "10000000000000000000000001100001 " + line_end + hint + bye},
    {"AddingTheSmallestAmount", "encrypt\n+ -2147483648\na\n",
     encrypt_prompts + "0 " + line_end + hint + bye, lost_warning("1 byte")},
    // A failed amount fails the input: the text reads as empty and the loop ends.
    {"AmountNotANumber", "encrypt\n+ x\nabc\nexit\n", encrypt_prompts + line_end + hint + bye,
     not_a_number_error, 1},
    {"AmountOutOfRange", "encrypt\n+ 99999999999\nabc\nexit\n",
     encrypt_prompts + line_end + hint + bye, out_of_range_error, 1},
    {"AmountOutOfRangeAtTheEndOfInput", "encrypt\n+ 99999999999",
     encrypt_prompts + line_end + hint + bye, out_of_range_error, 1},
    // The digit is taken as the sign, and the amount is looked for on the
    // text's line: the commands after it are skipped, so the run fails.
    {"AmountMissing", "encrypt\n3\nabc\nencrypt\n+ 1\nabc\n",
     encrypt_prompts + line_end + hint + bye, not_a_number_error, 1},
    {"InputEndsBeforeTheKey", "encrypt\n", encrypt_prompts + line_end + hint + bye},
    {"InputEndsBeforeTheText", "encrypt\n+ 3", encrypt_prompts + line_end + hint + bye},
    {"TextWithoutLineEnd", "encrypt\n+ 0\nA", encrypt_prompts + "1000001 " + line_end + hint + bye},
};
INSTANTIATE_TEST_SUITE_P(Encrypt, Transcript, testing::ValuesIn(encrypt),
                         [](const auto& info) { return info.param.name; });

const transcript decrypt[] = {
    {"ShiftsBack", "decrypt\n1100001 1100010 1100011 \n+ 3\nexit\n",
     decrypt_prompts + "^_`" + line_end + hint + hint + bye},
    {"NumeralsOnTheCommandLine", "decrypt 1001000 1101001\n- 0\n",
     decrypt_prompts + "Hi" + line_end + hint + bye},
    // Split by the reads at every place, the list's end among them.
    {"TabsAndSpacesMixed", "decrypt\n1001000 \t1101001\t 100001\t \t\n+ 0\n",
     decrypt_prompts + "Hi!" + line_end + hint + bye},
    {"AnyBlanksSeparateNumerals", "decrypt\n  1001000 \t  1101001 \t\r\n+ 0\r\n",
     decrypt_prompts + "Hi" + line_end + hint + bye},
    {"MinusAdds", "decrypt\n1000110\n- 2\n", decrypt_prompts + "H" + line_end + hint + bye},
    {"InvalidSignLeavesBytesUnshifted", "decrypt\n1001000\n* 5\n",
     decrypt_prompts + "H" + line_end + hint + bye, sign_warning("\"*\"")},
    // The list is its line alone: the next line holds the key, however
    // much it looks like numerals, and what follows the key's amount is
    // read as commands.
    {"NumeralsOnTheNextLineAreTheKey",
     "decrypt\n1000001\n1000010 1000011 1000100 1000101 1000110\n+ 0\n",
     decrypt_prompts + "A" + line_end + hint + hint + hint + hint + hint + hint + hint + bye,
     sign_warning("\"1\"")},
    {"OnlyTheLowEightBitsCount", "decrypt\n100000001 1x1\n+ 0\n",
     decrypt_prompts + "\x01\x05" + line_end + hint + bye,
     not_numerals_warning("1 word was not a binary numeral (\"1x1\")")},
    {"ZeroBytesAreWrittenRaw", "decrypt\n0 1010\n+ 0\n",
     decrypt_prompts + std::string("\0\n", 2) + line_end + hint + bye},
    {"ShiftWrapsAroundModulo256", "decrypt\n1\n+ 2\n",
     decrypt_prompts + "\xff" + line_end + hint + bye},
    {"LargestAmount", "decrypt\n1001000\n+ 2147483647\n",
     decrypt_prompts + "I" + line_end + hint + bye},
    {"SmallestAmount", "decrypt\n1001000\n- -2147483648\n",
     decrypt_prompts + "H" + line_end + hint + bye},
    // Out of range reads as the nearest limit and fails the input.
    {"AmountOutOfRange", "decrypt\n1001000\n- 99999999999\nexit\n",
     decrypt_prompts + "G" + line_end + hint + bye, out_of_range_error, 1},
    {"AmountNotANumber", "decrypt\n1001000\n+ x\nexit\n",
     decrypt_prompts + "H" + line_end + hint + bye, not_a_number_error, 1},
    {"EmptyListAtTheEndOfInput", "decrypt\n", decrypt_prompts + line_end + hint + bye},
    {"InputEndsAfterTheNumerals", "decrypt\n1001000 1101001 ",
     decrypt_prompts + "Hi" + line_end + hint + bye, input_ended_warning},
    {"InputEndsBeforeTheAmount", "decrypt\n1001011\n+",
     decrypt_prompts + "K" + line_end + hint + bye, input_ended_warning},
};
INSTANTIATE_TEST_SUITE_P(Decrypt, Transcript, testing::ValuesIn(decrypt),
                         [](const auto& info) { return info.param.name; });

// Each way a result may not come back as it went in is told on standard
// error, and changes neither standard output nor the exit status.
const transcript warnings[] = {
    {"CodesBelowZero", "encrypt\n- 100\nHello world\n",
     encrypt_prompts + "0 1 1000 1000 1011 0 10011 1011 1110 1000 0 " + line_end + hint + bye,
     lost_warning("2 bytes")},
    {"BytesOfSeveralByteCharacters",
     "encrypt\n+ 3\nCaf\xc3\xa9 cr\xc3\xa8me \xe4\xbd\xa0\xe5\xa5\xbd\n",
     encrypt_prompts +
         "1000110 1100100 1101001 0 0 100011 1100110 1110101 0 0 1110000 1101000 100011 0 0 0 0 "
         "0 0 " +
         line_end + hint + bye,
     lost_warning("10 bytes")},
    {"AmountWithAFraction", "encrypt\n+ 3.5\nab\n",
     encrypt_prompts + "1100100 1100101 " + line_end + hint + bye, ignored_warning("\".5\"")},
    {"AmountInHexadecimal", "encrypt\n+ 0x10\nab\n",
     encrypt_prompts + "1100001 1100010 " + line_end + hint + bye, ignored_warning("\"x10\"")},
    {"TextOnTheKeyLine", "encrypt\n+ 3 abc\nab\n",
     encrypt_prompts + "1100100 1100101 " + line_end + hint + bye, ignored_warning("\"abc\"")},
    {"LongRestOfTheKeyLineIsCutShortAndEscaped",
     "encrypt\n+ 0 \"x\\\x01\xc3\xa9 and some more words\t\r\na\n",
     encrypt_prompts + "1100001 " + line_end + hint + bye,
     ignored_warning("\"\\\"x\\\\\\x01\\xc3\\xa9 and some more\"...")},
    {"BothWarningsInTheOrderTheyHappened", "encrypt\n- 98 x\nab\n",
     encrypt_prompts + "0 0 " + line_end + hint + bye,
     ignored_warning("\"x\"") + lost_warning("1 byte")},
    {"WordsThatAreNoNumerals", "decrypt\nhello 102 abc\n+ 3\n",
     decrypt_prompts + "\xfd\x01\xfd" + line_end + hint + bye,
     not_numerals_warning("3 words were not binary numerals (\"hello\" the first)")},
    {"LongWordIsCutShortAndEscaped",
     "decrypt\n1 \xe4\xbd\xa0\x7f"
     "0123456789012345678901\n+ 0\n",
     decrypt_prompts + "\x01\x01" + line_end + hint + bye,
     not_numerals_warning(
         "1 word was not a binary numeral (\"\\xe4\\xbd\\xa0\\x7f0123456789012345\"...)")},
    {"SignNeitherPlusNorMinus", "decrypt\n1001000\n\x01 3\n",
     decrypt_prompts + "H" + line_end + hint + bye, sign_warning("\"\\x01\"")},
    {"InputEndsBeforeTheKey", "decrypt\n1001000\n", decrypt_prompts + "H" + line_end + hint + bye,
     input_ended_warning},
    {"NothingToWarnOfWithoutBytes", "decrypt\n", decrypt_prompts + line_end + hint + bye},
    {"WarningBeforeTheAmountError", "decrypt\nab\n* x\n",
     decrypt_prompts + std::string(1, '\0') + line_end + hint + bye,
     not_numerals_warning("1 word was not a binary numeral (\"ab\")") + sign_warning("\"*\"") +
         not_a_number_error,
     1},
};
INSTANTIATE_TEST_SUITE_P(Warnings, Transcript, testing::ValuesIn(warnings),
                         [](const auto& info) { return info.param.name; });

// At a terminal, standard error shows among standard output: each warning,
// and an amount that couldn't be read, must stand right under the result
// line it is about, before the hint and long before the farewell.
// The counts that the warnings give are kept across every piece of a text
// and every output chunk, and across every read and block of a numeral
// list: texts and lists that end exactly on such a boundary, and a byte
// either side, against the plain retelling of the dialogue. Under "- 100"
// an 'a' is lost and written as "0 ", so 32768 of them fill a 64 KiB
// output chunk; the text line's end meets the end of a read of 4099 bytes
// at 4085 and of the first 256 KiB read at 262130 bytes.
TEST(Warnings, CountsHoldWhereTextsAndListsEndOnABoundary) {
  constexpr std::size_t read_size = 4099;
  const std::string key_lines = "encrypt\n- 100\n";
  std::vector<std::string> inputs;
  for (const std::size_t boundary :
       {std::size_t{32768}, std::size_t{65536}, read_size - key_lines.size(),
        input_buffer::default_block_size - key_lines.size()}) {
    for (const std::size_t size : {boundary - 1, boundary, boundary + 1}) {
      inputs.push_back(key_lines + std::string(size, 'a') + "\nexit\n");
    }
  }
  // Decryption's bytes go into blocks of 4096 bytes, doubling up to the
  // largest from new, so lists end on each of those blocks; a read of 256
  // KiB holds 131072 numerals of one digit.
  std::vector<std::size_t> list_boundaries = {131068};
  const byte_blocks::block_sizes sizes;
  for (std::size_t block = sizes.first, end = 0; block <= sizes.largest_small; block *= 2) {
    end += block;
    list_boundaries.push_back(end);
  }
  for (const std::size_t boundary : list_boundaries) {
    for (const std::size_t count : {boundary - 1, boundary, boundary + 1}) {
      std::string numerals;
      for (std::size_t i = 0; i < count; ++i) {
        numerals += "1 ";
      }
      inputs.push_back("decrypt\n" + numerals + "x1 2\n+ 3\nexit\n");
    }
  }
  for (const std::string& input : inputs) {
    const in_process_run expected = reference_dialogue(input, "\n");
    for (const std::size_t chunk : {redirected_console::whole, read_size}) {
      const in_process_run run =
          run_in_process(input, chunk, input_buffer::default_block_size, "\n");
      const auto where = std::to_string(input.size()) + " bytes, chunk " + std::to_string(chunk);
      EXPECT_TRUE(same_bytes(run.output, expected.output)) << where;
      EXPECT_TRUE(same_bytes(run.errors, expected.errors)) << where;
      EXPECT_FALSE(run.errors.empty()) << where;
    }
  }
}

TEST(Dialogue, WarningsAndErrorsStandUnderTheirResultLine) {
  const struct {
    const char* input;
    std::string shown_after_banner;
  } cases[] = {
      {"encrypt\n- 98 x\nab\nexit\n", encrypt_prompts + "0 0 " + line_end +
                                          ignored_warning("\"x\"") + lost_warning("1 byte") + hint +
                                          hint + bye},
      {"decrypt\n1x\n* 1\nexit\n",
       decrypt_prompts + "\x02" + line_end +
           not_numerals_warning("1 word was not a binary numeral (\"1x\")") +
           sign_warning("\"*\"") + hint + hint + bye},
      {"encrypt\n+ x\nexit\n", encrypt_prompts + line_end + not_a_number_error + hint + bye},
  };
  for (const auto& c : cases) {
    redirected_console console(c.input);
    std::cerr.rdbuf(std::cout.rdbuf());  // restored as the console goes
    console.run_dialogue();
    EXPECT_TRUE(same_bytes(console.output(), banner + c.shown_after_banner)) << c.input;
  }
}

// Amounts at and past the ends of the int range, over bytes whose codes are
// 0, positive and negative.
const std::string high_bytes("\0A\x80\xff", 4);
const transcript extreme_keys[] = {
    {"EncryptAddingLargest", "encrypt\n+ 2147483647\n" + high_bytes + "\n",
     encrypt_prompts +
         "1111111111111111111111111111111 10000000000000000000000001000000 "
         "1111111111111111111111101111111 1111111111111111111111111111110 " +
         line_end + hint + bye},
    // Codes shifted to a multiple of 256 below 0 decrypt back.
    {"EncryptSubtractingLargest", "encrypt\n- 2147483647\n" + high_bytes + "\n",
     encrypt_prompts + "0 0 0 0 " + line_end + hint + bye, lost_warning("3 bytes")},
    {"EncryptAddingSmallest", "encrypt\n+ -2147483648\n" + high_bytes + "\n",
     encrypt_prompts + "0 0 0 0 " + line_end + hint + bye, lost_warning("3 bytes")},
    {"EncryptSubtractingSmallest", "encrypt\n- -2147483648\n" + high_bytes + "\n",
     encrypt_prompts +
         "10000000000000000000000000000000 10000000000000000000000001000001 "
         "1111111111111111111111110000000 1111111111111111111111111111111 " +
         line_end + hint + bye},
    {"EncryptPastLargest", "encrypt\n+ 2147483648\n" + high_bytes + "\n",
     encrypt_prompts + line_end + hint + bye, out_of_range_error, 1},
    {"DecryptSubtractingLargest", "decrypt\n0 1000001 10000000 11111111\n+ 2147483647\n",
     decrypt_prompts +
         std::string("\x01"
                     "B\x81\0",
                     4) +
         line_end + hint + bye},
    {"DecryptAddingLargest", "decrypt\n0 1000001 10000000 11111111\n- 2147483647\n",
     decrypt_prompts + "\xff@\x7f\xfe" + line_end + hint + bye},
    {"DecryptBySmallest", "decrypt\n0 1000001 10000000 11111111\n+ -2147483648\n",
     decrypt_prompts + high_bytes + line_end + hint + bye},
    {"DecryptPastLargestUsesLargest", "decrypt\n0 1000001 10000000 11111111\n+ 2147483648\nexit\n",
     decrypt_prompts +
         std::string("\x01"
                     "B\x81\0",
                     4) +
         line_end + hint + bye,
     out_of_range_error, 1},
    {"DecryptPastSmallestUsesSmallest", "decrypt\n0 1000001\n- -2147483649\nexit\n",
     decrypt_prompts + std::string("\0A", 2) + line_end + hint + bye, out_of_range_error, 1},
};
INSTANTIATE_TEST_SUITE_P(ExtremeKeys, Transcript, testing::ValuesIn(extreme_keys),
                         [](const auto& info) { return info.param.name; });

// Where the platform's line end is CR LF, a CR LF reads as one line feed,
// however the reads split it; every other byte, a lone CR or a Ctrl-Z among
// them, is data, and decrypted bytes 10 and 13 are written as they are. The
// buffer folds CR LF wherever it is asked to, so these run on every
// platform in-process, and through the program where it is the line end.
class CrLfInput : public testing::TestWithParam<transcript> {};

TEST_P(CrLfInput, ReadsAsOneLineFeedWhateverSizeTheInputArrivesIn) {
  expect_at_every_chunk_size(GetParam(), "\r\n");
}

#if VALDREN_LINE_END_IS_CRLF
TEST_P(CrLfInput, ReadsAsOneLineFeedInTheProgram) {
  const program_run run = run_program(GetParam().input);
  EXPECT_TRUE(same_bytes(run.output, banner + GetParam().output_after_banner));
  EXPECT_TRUE(same_bytes(run.errors, GetParam().errors));
  EXPECT_EQ(run.exit_status, GetParam().exit_status);
}
#endif

const transcript crlf_input[] = {
    {"EndsEachLine", "encrypt\r\n+ 3\r\nabc\r\ndecrypt\r\n1100100 1100101\r\n+ 3\r\nexit\r\n",
     encrypt_prompts + "1100100 1100101 1100110 " + line_end + hint + decrypt_prompts + "ab" +
         line_end + hint + hint + bye},
    {"LoneCrIsData", "encrypt\r\n+ 0\r\na\rb\r\n",
     encrypt_prompts + "1100001 1101 1100010 " + line_end + hint + bye},
    {"CrBeforeCrLfIsData", "encrypt\r\n+ 0\r\nab\r\r\n",
     encrypt_prompts + "1100001 1100010 1101 " + line_end + hint + bye},
    {"CrAtTheEndOfInputIsData", "encrypt\r\n+ 0\r\nab\r",
     encrypt_prompts + "1100001 1100010 1101 " + line_end + hint + bye},
    {"CtrlZIsData",
     "encrypt\r\n+ 0\r\na\x1a"
     "b\r\n\x1a\r\nexit\r\n",
     encrypt_prompts + "1100001 11010 1100010 " + line_end + hint + hint + hint + bye},
    {"DecryptedLineFeedAndCrAreWrittenRaw", "decrypt\r\n1010 1101 1010\r\n+ 0\r\n",
     decrypt_prompts + "\n\r\n" + line_end + hint + bye},
};
INSTANTIATE_TEST_SUITE_P(CrLf, CrLfInput, testing::ValuesIn(crlf_input),
                         [](const auto& info) { return info.param.name; });

// A text whose CR LF straddles the first and the second block of input,
// built only by the test that needs it.
TEST(CrLfInputAcrossBlocks, ReadsAsOneLineFeed) {
  const std::string key_lines = "encrypt\r\n+ 0\r\n";
  const std::size_t text_size = block - 1 - key_lines.size();
  std::string numerals;
  for (std::size_t i = 0; i < text_size; ++i) {
    numerals += "1100001 ";
  }
  const transcript across{"AcrossBlocks", key_lines + std::string(text_size, 'a') + "\r\nexit\r\n",
                          encrypt_prompts + numerals + line_end + hint + hint + bye};
  expect_at_every_chunk_size(across, "\r\n");
#if VALDREN_LINE_END_IS_CRLF
  const program_run run = run_program(across.input);
  EXPECT_TRUE(same_bytes(run.output, banner + across.output_after_banner));
  EXPECT_EQ(run.exit_status, 0);
#endif
}

TEST(Dialogue, EncryptsAndDecryptsInOneSession) {
  const program_run run = run_program(
      "encrypt\n- 1\nHi there\ndecrypt\n1000111 1101000 11111 1110011 1100111 1100100 1110001 "
      "1100100 \n- 1\nexit\n");
  EXPECT_TRUE(same_bytes(
      run.output, banner + encrypt_prompts +
                      "1000111 1101000 11111 1110011 1100111 1100100 1110001 1100100 " + line_end +
                      hint + decrypt_prompts + "Hi there" + line_end + hint + hint + bye));
  EXPECT_EQ(run.exit_status, 0);
}

// At a terminal the user answers what is on the screen, so every prompt,
// and every result line, must arrive before the program waits for input.
TEST(Dialogue, EachPromptArrivesBeforeTheProgramWaits) {
  program_session session;
  EXPECT_EQ(session.read_until(banner), banner);
  session.type("encrypt\n");
  EXPECT_EQ(session.read_until(encrypt_key_prompt), encrypt_key_prompt);
  session.type("+ 3\n");
  EXPECT_EQ(session.read_until(encrypt_text_prompt), encrypt_text_prompt);
  session.type("abc\n");
  EXPECT_EQ(session.read_until(hint), "1100100 1100101 1100110 " + line_end + hint);
  session.type("decrypt\n");
  EXPECT_EQ(session.read_until(decrypt_numerals_prompt), decrypt_numerals_prompt);
  session.type("1100100 1100101\n");
  EXPECT_EQ(session.read_until(decrypt_key_prompt), decrypt_key_prompt);
  session.type("+ 3\n");
  EXPECT_EQ(session.read_until(hint), "ab" + line_end + hint);
  session.type("exit\n");
  EXPECT_EQ(session.read_until(bye), hint + bye);
  EXPECT_EQ(session.finish(), 0);
}

}  // namespace
