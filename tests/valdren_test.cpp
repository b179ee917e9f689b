// The dialogue as a user meets it: the built program, a standard input, and
// its whole standard output and exit status.

#include <gtest/gtest.h>

#include <bitset>
#include <string>

#include "console_input.h"
#include "dialogue_texts.h"
#include "in_process_dialogue.h"
#include "run_valdren.h"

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

class Dialogue : public testing::TestWithParam<transcript> {};

TEST_P(Dialogue, WritesExactlyTheTranscript) {
  const valdren_run run = run_valdren(GetParam().input);
  EXPECT_EQ(run.output, banner + GetParam().output_after_banner);
  EXPECT_EQ(run.errors, GetParam().errors);
  EXPECT_EQ(run.exit_status, GetParam().exit_status);
}

// Input arrives in pieces of any size, from a pipe or a terminal, and each
// read must carry a word, a number, a line or a line end across the places
// where one piece ends and the buffer reads the next.
TEST_P(Dialogue, WritesTheSameWhateverSizeTheInputArrivesIn) {
  const std::size_t block = console_buffer::default_block_size;
  for (const std::size_t chunk : {1UL, 2UL, 3UL, 7UL, 8UL, 9UL, 4095UL, 4096UL, 4097UL, 65536UL,
                                  block - 1, block, block + 1}) {
    const dialogue_run run = run_in_process(GetParam().input, chunk);
    EXPECT_EQ(run.output, banner + GetParam().output_after_banner) << "chunk " << chunk;
    EXPECT_EQ(run.errors, GetParam().errors) << "chunk " << chunk;
    EXPECT_EQ(run.exit_status, GetParam().exit_status) << "chunk " << chunk;
  }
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
INSTANTIATE_TEST_SUITE_P(CommandLoop, Dialogue, testing::ValuesIn(command_loop),
                         [](const auto& info) { return info.param.name; });

const transcript encrypt[] = {
    {"ShiftsEachByte", "encrypt\n+ 3\n^_`\nexit\n",
     encrypt_prompts + "1100001 1100010 1100011 \n" + hint + hint + bye},
    {"KeyOnTheCommandLine", "encrypt + 1\n`a\nexit\n",
     encrypt_prompts + "1100001 1100010 \n" + hint + hint + bye},
    {"SignAndAmountWithoutSpace", "encrypt\n-0\na b\n",
     encrypt_prompts + "1100001 100000 1100010 \n" + hint + bye},
    {"RestOfTheKeyLineIsDropped", "encrypt\n+ 1 extra words\nA\n",
     encrypt_prompts + "1000010 \n" + hint + bye},
    {"EmptyText", "encrypt\n+ 3\n\nexit\n", encrypt_prompts + "\n" + hint + hint + bye},
    {"InvalidSign", "encrypt\n* 3\nabc\nexit\n",
     encrypt_prompts + invalid_key + "\n" + hint + hint + bye},
    {"InvalidSignWithEmptyText", "encrypt\n* 3\n\n", encrypt_prompts + "\n" + hint + bye},
    {"DigitAsSign", "encrypt\n3\n1\nabc\n", encrypt_prompts + invalid_key + "\n" + hint + bye},
    {"CodesOfZeroOrLessAreZero", "encrypt\n- 98\nabc\n", encrypt_prompts + "0 0 1 \n" + hint + bye},
    {"HighBytesHaveNegativeCodes", "encrypt\n+ 200\n\xff\x80\n",
     encrypt_prompts + "11000111 1001000 \n" + hint + bye},
    {"ZeroByteIsEncrypted", std::string("encrypt\n+ 1\n\0\n", 14),
     encrypt_prompts + "1 \n" + hint + bye},
    {"CodesAbove1023KeepAllTheirDigits", "encrypt\n+ 2000\na\n",
     encrypt_prompts + "100000110001 \n" + hint + bye},
    {"LargestAmount", "encrypt\n+ 2147483647\na\n",
     encrypt_prompts + "10000000000000000000000001100000 \n" + hint + bye},
    {"SubtractingTheSmallestAmount", "encrypt\n- -2147483648\na\n",
     encrypt_prompts + "10000000000000000000000001100001 \n" + hint + bye},
    {"AddingTheSmallestAmount", "encrypt\n+ -2147483648\na\n",
     encrypt_prompts + "0 \n" + hint + bye},
    // A failed amount fails the input: the text reads as empty and the loop ends.
    {"AmountNotANumber", "encrypt\n+ x\nabc\nexit\n", encrypt_prompts + "\n" + hint + bye,
     "valdren: key amount: not a number\n", 1},
    {"AmountOutOfRange", "encrypt\n+ 99999999999\nabc\nexit\n", encrypt_prompts + "\n" + hint + bye,
     "valdren: key amount: out of range\n", 1},
    {"AmountOutOfRangeAtTheEndOfInput", "encrypt\n+ 99999999999",
     encrypt_prompts + "\n" + hint + bye, "valdren: key amount: out of range\n", 1},
    // The digit is taken as the sign, and the amount is looked for on the
    // text's line: the commands after it are skipped, so the run fails.
    {"AmountMissing", "encrypt\n3\nabc\nencrypt\n+ 1\nabc\n", encrypt_prompts + "\n" + hint + bye,
     "valdren: key amount: not a number\n", 1},
    {"InputEndsBeforeTheKey", "encrypt\n", encrypt_prompts + "\n" + hint + bye},
    {"InputEndsBeforeTheText", "encrypt\n+ 3", encrypt_prompts + "\n" + hint + bye},
    {"TextWithoutLineEnd", "encrypt\n+ 0\nA", encrypt_prompts + "1000001 \n" + hint + bye},
};
INSTANTIATE_TEST_SUITE_P(Encrypt, Dialogue, testing::ValuesIn(encrypt),
                         [](const auto& info) { return info.param.name; });

const transcript decrypt[] = {
    {"ShiftsBack", "decrypt\n1100001 1100010 1100011 \n+ 3\nexit\n",
     decrypt_prompts + "^_`\n" + hint + hint + bye},
    {"NumeralsOnTheCommandLine", "decrypt 1001000 1101001\n- 0\n",
     decrypt_prompts + "Hi\n" + hint + bye},
    {"AnyBlanksSeparateNumerals", "decrypt\n  1001000 \t  1101001 \t\r\n+ 0\r\n",
     decrypt_prompts + "Hi\n" + hint + bye},
    {"MinusAdds", "decrypt\n1000110\n- 2\n", decrypt_prompts + "H\n" + hint + bye},
    {"InvalidSignLeavesBytesUnshifted", "decrypt\n1001000\n* 5\n",
     decrypt_prompts + "H\n" + hint + bye},
    {"OnlyTheLowEightBitsCount", "decrypt\n100000001 1x1\n+ 0\n",
     decrypt_prompts + "\x01\x05\n" + hint + bye},
    {"ZeroBytesAreWrittenRaw", "decrypt\n0 1010\n+ 0\n",
     decrypt_prompts + std::string("\0\n\n", 3) + hint + bye},
    {"ShiftWrapsAroundModulo256", "decrypt\n1\n+ 2\n", decrypt_prompts + "\xff\n" + hint + bye},
    {"LargestAmount", "decrypt\n1001000\n+ 2147483647\n", decrypt_prompts + "I\n" + hint + bye},
    {"SmallestAmount", "decrypt\n1001000\n- -2147483648\n", decrypt_prompts + "H\n" + hint + bye},
    // Out of range reads as the nearest limit and fails the input.
    {"AmountOutOfRange", "decrypt\n1001000\n- 99999999999\nexit\n",
     decrypt_prompts + "G\n" + hint + bye, "valdren: key amount: out of range\n", 1},
    {"AmountNotANumber", "decrypt\n1001000\n+ x\nexit\n", decrypt_prompts + "H\n" + hint + bye,
     "valdren: key amount: not a number\n", 1},
    {"EmptyListAtTheEndOfInput", "decrypt\n", decrypt_prompts + "\n" + hint + bye},
    {"InputEndsAfterTheNumerals", "decrypt\n1001000 1101001 ",
     decrypt_prompts + "Hi\n" + hint + bye},
    {"InputEndsBeforeTheAmount", "decrypt\n1001011\n+", decrypt_prompts + "K\n" + hint + bye},
};
INSTANTIATE_TEST_SUITE_P(Decrypt, Dialogue, testing::ValuesIn(decrypt),
                         [](const auto& info) { return info.param.name; });

// Amounts at and past the ends of the int range, over bytes whose codes are
// 0, positive and negative.
const std::string high_bytes("\0A\x80\xff", 4);
const transcript extreme_keys[] = {
    {"EncryptAddingLargest", "encrypt\n+ 2147483647\n" + high_bytes + "\n",
     encrypt_prompts +
         "1111111111111111111111111111111 10000000000000000000000001000000 "
         "1111111111111111111111101111111 1111111111111111111111111111110 \n" +
         hint + bye},
    {"EncryptSubtractingLargest", "encrypt\n- 2147483647\n" + high_bytes + "\n",
     encrypt_prompts + "0 0 0 0 \n" + hint + bye},
    {"EncryptAddingSmallest", "encrypt\n+ -2147483648\n" + high_bytes + "\n",
     encrypt_prompts + "0 0 0 0 \n" + hint + bye},
    {"EncryptSubtractingSmallest", "encrypt\n- -2147483648\n" + high_bytes + "\n",
     encrypt_prompts +
         "10000000000000000000000000000000 10000000000000000000000001000001 "
         "1111111111111111111111110000000 1111111111111111111111111111111 \n" +
         hint + bye},
    {"EncryptPastLargest", "encrypt\n+ 2147483648\n" + high_bytes + "\n",
     encrypt_prompts + "\n" + hint + bye, "valdren: key amount: out of range\n", 1},
    {"DecryptSubtractingLargest", "decrypt\n0 1000001 10000000 11111111\n+ 2147483647\n",
     decrypt_prompts +
         std::string("\x01"
                     "B\x81\0\n",
                     5) +
         hint + bye},
    {"DecryptAddingLargest", "decrypt\n0 1000001 10000000 11111111\n- 2147483647\n",
     decrypt_prompts + "\xff@\x7f\xfe\n" + hint + bye},
    {"DecryptBySmallest", "decrypt\n0 1000001 10000000 11111111\n+ -2147483648\n",
     decrypt_prompts + high_bytes + "\n" + hint + bye},
    {"DecryptPastLargestUsesLargest", "decrypt\n0 1000001 10000000 11111111\n+ 2147483648\nexit\n",
     decrypt_prompts +
         std::string("\x01"
                     "B\x81\0\n",
                     5) +
         hint + bye,
     "valdren: key amount: out of range\n", 1},
    {"DecryptPastSmallestUsesSmallest", "decrypt\n0 1000001\n- -2147483649\nexit\n",
     decrypt_prompts + std::string("\0A\n", 3) + hint + bye, "valdren: key amount: out of range\n",
     1},
};
INSTANTIATE_TEST_SUITE_P(ExtremeKeys, Dialogue, testing::ValuesIn(extreme_keys),
                         [](const auto& info) { return info.param.name; });

TEST(Dialogue, EncryptsAndDecryptsInOneSession) {
  const valdren_run run = run_valdren(
      "encrypt\n- 1\nHi there\ndecrypt\n1000111 1101000 11111 1110011 1100111 1100100 1110001 "
      "1100100 \n- 1\nexit\n");
  EXPECT_EQ(run.output, banner + encrypt_prompts +
                            "1000111 1101000 11111 1110011 1100111 1100100 1110001 1100100 \n" +
                            hint + decrypt_prompts + "Hi there\n" + hint + hint + bye);
  EXPECT_EQ(run.exit_status, 0);
}

// At a terminal the user answers what is on the screen, so every prompt,
// and every result line, must arrive before the program waits for input.
TEST(Dialogue, EachPromptArrivesBeforeTheProgramWaits) {
  valdren_session session;
  EXPECT_EQ(session.read_until(banner), banner);
  session.type("encrypt\n");
  EXPECT_EQ(session.read_until(encrypt_key_prompt), encrypt_key_prompt);
  session.type("+ 3\n");
  EXPECT_EQ(session.read_until(encrypt_text_prompt), encrypt_text_prompt);
  session.type("abc\n");
  EXPECT_EQ(session.read_until(hint), "1100100 1100101 1100110 \n" + hint);
  session.type("decrypt\n");
  EXPECT_EQ(session.read_until(decrypt_numerals_prompt), decrypt_numerals_prompt);
  session.type("1100100 1100101\n");
  EXPECT_EQ(session.read_until(decrypt_key_prompt), decrypt_key_prompt);
  session.type("+ 3\n");
  EXPECT_EQ(session.read_until(hint), "ab\n" + hint);
  session.type("exit\n");
  EXPECT_EQ(session.read_until(bye), hint + bye);
  EXPECT_EQ(session.finish(), 0);
}

// Long lines cross the boundaries of every buffer and every block of memory
// on their way through; bytes that vary with their place show any that is
// lost, doubled or moved.
TEST(Dialogue, LongLinesComeBackWhole) {
  std::string text;
  std::string numerals;
  for (std::size_t i = 0; i < (5u << 20) + 4097; ++i) {
    const int code = 33 + static_cast<int>((i * 31 + i / 97) % 94);
    text += static_cast<char>(code);
    const std::string digits = std::bitset<7>(static_cast<unsigned>(code + 1)).to_string();
    numerals += digits.substr(digits.find('1')) + ' ';
  }
  const valdren_run encrypted = run_valdren("encrypt\n+ 1\n" + text + "\n");
  EXPECT_TRUE(encrypted.output == banner + encrypt_prompts + numerals + "\n" + hint + bye);

  const valdren_run decrypted = run_valdren("decrypt\n" + numerals + "\n+ 1\n");
  EXPECT_TRUE(decrypted.output == banner + decrypt_prompts + text + "\n" + hint + bye);
}

}  // namespace
