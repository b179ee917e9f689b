// Decrypting numerals handed over in pieces: every word's byte and the words
// that were no numerals, wherever the pieces cut the input, on every vector
// unit the CPU has, as written and as the plain reading tells.

#include "numeral_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <string_view>

#include "input_buffer.h"
#include "plain_decryption.h"
#include "plain_readings.h"
#include "redirected_console.h"
#include "vector_units.h"

namespace {

using namespace std::string_literals;

// As a piece size it means a single piece holding the entire input, and where() reports it as
// "all" instead of a number.
constexpr std::size_t whole = redirected_console::whole;

// Each piece lies in a copy of the input after bytes that the scan may read
// and must not heed, as the pieces of an input buffer's block do.
plain_decryption decrypt_in_pieces(std::string_view input, unsigned char shift,
                                   std::size_t piece_size, vector_unit unit) {
  // The bytes in front are digits, so heeding them would change a result: with a 1 joined to it,
  // 1000001 would read as 11000001 and give 0xC1 in place of 'A'.
  const std::string block = std::string(scannable_bytes::readable_before, '1') + std::string(input);
  const std::string_view pieces = std::string_view(block).substr(scannable_bytes::readable_before);
  // Set up before the stream writes, so that the decrypted bytes can be read back from it below.
  redirected_console console("");
  numeral_stream stream = numeral_stream_for_shift(shift, numeral_kernels_on(unit));
  // The last piece may be shorter, as substr stops at the end. An empty input hands over no piece
  // at all, so only the finish runs for it.
  for (std::size_t at = 0; at < pieces.size(); at += piece_size) {
    // The readable range starts at the block for each piece, so what lies just before a later
    // piece is the end of the piece before it, perhaps the first half of the same word.
    decrypt_numerals(stream, scannable(pieces.substr(at, piece_size), block.data()));
  }
  // A word that touches the end of the last piece could still have gone on, so it is complete only
  // here; the output must be read after this call, or that word's byte could be missing.
  const numeral_stream_end end = finish_decrypting(stream);
  return {console.output(), end.not_numerals, end.first_not_numeral};
}

void expect_same(const plain_decryption& got, const plain_decryption& expected,
                 const std::string& where) {
  EXPECT_EQ(got.bytes.size(), expected.bytes.size()) << where;
  // Given both ends, mismatch stops where the shorter one ends: for "AB" against "ABC" it stops at
  // 2, with only the first at its end, and the check below fails.
  const auto differ = std::mismatch(got.bytes.begin(), got.bytes.end(), expected.bytes.begin(),
                                    expected.bytes.end());
  // A failure reports one offset and not the two strings, which can run to more than a hundred
  // thousand bytes.
  EXPECT_TRUE(differ.first == got.bytes.end() && differ.second == expected.bytes.end())
      << where << ": first differing byte at " << differ.first - got.bytes.begin();
  EXPECT_EQ(got.not_numerals, expected.not_numerals) << where;
  EXPECT_EQ(got.first_not_numeral, expected.first_not_numeral) << where;
}

std::string where(std::string_view name, vector_unit unit, std::size_t piece_size) {
  return std::string(name) + " on " + std::string(vector_unit_name(unit)) + " in pieces of " +
         (piece_size == whole ? std::string("all") : std::to_string(piece_size));
}

struct short_case {
  const char* name;
  std::string input;
  // Added to a numeral's low eight bits, modulo 256, so 253 takes 3 away: 1000100 is 68, 68 + 253
  // is 321, and 321 - 256 is 65, 'A'.
  unsigned char shift;
  // In order: the bytes, how many words were no numerals, and the start of the first such word. A
  // case that gives only bytes expects a count of 0 and an empty quote.
  plain_decryption expected;
};

// Short enough to be cut at every byte by pieces of every size.
const short_case short_cases[] = {
    {"empty", "", 3, {}},
    {"white space only", " \t\n\v\f\r \r\n", 3, {}},
    {"one numeral", "1000001", 0, {"A"}},
    {"every separator",
     "1000001 1000010\t1000011\n1000100\v1000101\f1000110\r1000111",
     0,
     {"ABCDEFG"}},
    {"runs of separators around", " \r\n 1000001  \t 1000010 \n", 0, {"AB"}},
    {"as encryption writes them", "1000100 1000101 1000110 ", 253, {"ABC"}},
    {"the shift wraps", "11111111 0 10000000", 129, {"\x80\x81\x01"}},
    {"only the last eight digits count",
     "101000001 1111111101000010 00000000000001000011",
     0,
     {"ABC"}},
    {"leading zeros", "0000000000000000000000001 0", 64, {"A@"}},
    {"a byte other than 1 is a 0 digit", "12 a1 1x1 \x80\x31", 0, {"\x02\x01\x05\x01", 4, "12"}},
    {"a zero byte is no white space",
     {'1', '\0', '1', ' ', '1'},
     0,
     {"\x05\x01", 1, {'1', '\0', '1'}}},
    {"the first word quoted is no numeral",
     "1 0101 word 2 3",
     0,
     {"\x01\x05\x00\x00\x00"s, 3, "word"}},
    {"the first word quoted for 21 bytes",
     std::string(30, 'x') + " y",
     0,
     {"\0\0"s, 2, std::string(21, 'x')}},
    {"the first word quoted from its start",
     std::string(25, '0') + "x 1",
     0,
     {"\0\x01"s, 1, std::string(21, '0')}},
    {"numerals of sixteen digits one space apart",
     " 1111111101000001 1111111101000010 1111111101000011 1111111101000100 1",
     0,
     {"ABCD\x01"}},
    {"numerals one space apart, then a tab",
     "1000001 1000010 1000011 1000100 1000101 1000110 1000111 1001000\t1001001 1001010 1001011 "
     "1001100 1001101 1001110 1001111 1010000 1010001 1010010",
     0,
     {"ABCDEFGHIJKLMNOPQR"}},
    {"numerals one space apart, then two spaces",
     " 1000001 1000010 1000011 1000100 1000101 1000110 1000111 1001000  1001001 1001010 1001011 "
     "1001100 1001101 1001110 1001111 1010000 1010001 1010010 ",
     0,
     {"ABCDEFGHIJKLMNOPQR"}},
    {"a word that is no numeral among numerals one space apart",
     "1000001 1000010 1000011 1000100 1000101 1000110 1000111 1001000 10z1001 1001010 1001011 "
     "1001100 1001101 1001110 1001111 1010000 1010001 1010010 ",
     0,
     {"ABCDEFGHIJKLMNOPQR", 1, "10z1001"}},
};

TEST(NumeralStream, DecryptsEachWordWhereverPiecesCutIt) {
  for (const short_case& c : short_cases) {
    // The plain reading is held to the answers written out by hand first, because the long inputs
    // below have no other source for what they expect.
    expect_same(decrypt_plainly(c.input, c.shift), c.expected,
                std::string(c.name) + " read plainly");
    for (const vector_unit unit : vector_units_here()) {
      // Starts at 1, as a size of 0 would never move on. The last size is one more than the input,
      // which gives the empty input a round too.
      for (std::size_t size = 1; size <= c.input.size() + 1; ++size) {
        expect_same(decrypt_in_pieces(c.input, c.shift, size, unit), c.expected,
                    where(c.name, unit, size));
      }
    }
  }
}

// Numerals as encryption writes them, of the codes of `count` bytes.
std::string spaced_numerals(std::size_t count, std::mt19937& random) {
  std::uniform_int_distribution<int> code(1, 255);
  std::string numerals;
  for (std::size_t i = 0; i < count; ++i) {
    numerals += binary_numeral(code(random)) + ' ';
  }
  return numerals;
}

// Every byte in `count` of them, chosen at random, made one of `bytes`.
std::string with_some_made(std::string input, std::string_view bytes, std::size_t count,
                           std::mt19937& random) {
  // Both ends of the range can be drawn, hence the - 1; an empty input or an empty set of bytes
  // would wrap it round to a huge index.
  std::uniform_int_distribution<std::size_t> place(0, input.size() - 1);
  std::uniform_int_distribution<std::size_t> which(0, bytes.size() - 1);
  for (std::size_t i = 0; i < count; ++i) {
    // A place may be drawn twice, so `count` is the most that change. Spaces are hit as well as
    // digits: an x over a space joins two words into one, and a tab over a digit can split one.
    input[place(random)] = bytes[which(random)];
  }
  return input;
}

std::string repeated(std::string_view piece, std::size_t count) {
  std::string input;
  input.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) {
    input += piece;
  }
  return input;
}

TEST(NumeralStream, DecryptsLongInputsAsThePlainReadingDoes) {
  // The cases draw from this one engine in turn, so a draw added or moved changes the inputs after
  // it. The engine's numbers are fixed by the standard, but the distributions' use of them is not,
  // so inputs can differ between standard libraries.
  std::mt19937 random(20261219);
  // Counted in numerals, each of which gives one byte; the inputs below hold fewer than this,
  // exactly this many, one more, and an eighth more.
  const std::size_t run = numeral_stream::run_size;
  const std::string encrypted = spaced_numerals(run + run / 8, random);
  const std::string shorter = spaced_numerals(run / 4, random);
  const struct {
    const char* name;
    std::string input;
  } cases[] = {
      {"as encryption writes them", encrypted},
      {"other white space among them", with_some_made(shorter, "\t\n\v\f\r", 2000, random)},
      {"other words among them", with_some_made(shorter, "2x\x80", 2000, random)},
      {"a run's worth", repeated("1 ", run)},
      {"a run's worth and one more", repeated("1 ", run + 1)},
      {"a run's worth, apart by tabs", repeated("1\t", run)},
      {"a run's worth and one more, apart by tabs", repeated("1\t", run + 1)},
      {"a numeral of a megabyte", repeated("01", std::size_t{1} << 19) + "1000001 1"},
      {"a word of a megabyte that is no numeral", "1 " + repeated("0x", std::size_t{1} << 19)},
  };
  // Odd sizes move the cut about: over "1 " repeated, pieces of 7 end by turns after a digit and
  // after a space, while pieces of 32 end after a space.
  const std::size_t piece_sizes[] = {7, 32, 33, 4095, 262144, whole};
  for (const auto& c : cases) {
    // Depends on neither the vector unit nor the piece size, so the slow plain reading is done
    // once for each input.
    const plain_decryption expected = decrypt_plainly(c.input, 3);
    for (const vector_unit unit : vector_units_here()) {
      for (const std::size_t size : piece_sizes) {
        expect_same(decrypt_in_pieces(c.input, 3, size, unit), expected, where(c.name, unit, size));
      }
    }
  }
}

// A read may hand over nothing between two parts of one word.
TEST(NumeralStream, AnEmptyPieceLeavesAWordWhole) {
  redirected_console console("");
  numeral_stream stream = numeral_stream_for_shift(0);
  const std::string block = std::string(scannable_bytes::readable_before, ' ') + "10000011";
  const std::string_view bytes = std::string_view(block).substr(scannable_bytes::readable_before);
  // The middle piece is empty but still points into the block. If it ended the word, 1000 and 0011
  // would come out as the bytes 8 and 3, not as 10000011, which is 0x83.
  for (const std::string_view piece : {bytes.substr(0, 4), bytes.substr(4, 0), bytes.substr(4)}) {
    decrypt_numerals(stream, scannable(piece, block.data()));
  }
  const numeral_stream_end end = finish_decrypting(stream);
  EXPECT_EQ(console.output(), "\x83");
  EXPECT_EQ(end.not_numerals, 0U);
}

TEST(NumeralStream, WritesNothingWhileTheOutputFails) {
  redirected_console console("");
  numeral_stream stream = numeral_stream_for_shift(0);
  // From here on insertions into std::cout do nothing, though words must still be read and
  // counted.
  std::cout.setstate(std::ios::badbit);
  const std::string block = std::string(scannable_bytes::readable_before, ' ') + "1000001 word";
  decrypt_numerals(
      stream,
      scannable(std::string_view(block).substr(scannable_bytes::readable_before), block.data()));
  // Nothing follows "word", so it ends only here, and the output has to be failing still when its
  // byte falls due.
  const numeral_stream_end end = finish_decrypting(stream);
  // std::cout is shared by the whole process, so the failure must not be left behind for later
  // tests.
  std::cout.clear();
  EXPECT_EQ(console.output(), "");
  EXPECT_EQ(end.not_numerals, 1U);
  EXPECT_EQ(end.first_not_numeral, "word");
}

}  // namespace
