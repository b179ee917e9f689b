#include "console_input.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <functional>
#include <istream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "numeral_list.h"
#include "plain_readings.h"
#include "redirected_console.h"

namespace {

TEST(ConsoleInput, KeyAfterCommandWordLeavesLineEndsPending) {
  redirected_console console("encrypt\n+ 3\n");
  EXPECT_EQ(short_input_string_word(), "encrypt");
  EXPECT_EQ(short_input_char(), '+');
  EXPECT_EQ(short_input_int(), 3);
  EXPECT_TRUE(std::cin.good());
  EXPECT_EQ(console.take_unread(), "\n");
}

TEST(ConsoleInput, SignAndNumberNeedNoSpaceBetweenThem) {
  redirected_console console("-12 rest");
  EXPECT_EQ(short_input_char(), '-');
  EXPECT_EQ(short_input_int(), 12);
  EXPECT_EQ(console.take_unread(), " rest");
}

TEST(ConsoleInput, DigitsAloneGiveTheFirstDigitAsSign) {
  redirected_console several("42\n");
  EXPECT_EQ(short_input_char(), '4');
  EXPECT_EQ(short_input_int(), 2);

  // A lone digit leaves nothing on its line, so the number comes from the next.
  redirected_console single("5\n7\n");
  EXPECT_EQ(short_input_char(), '5');
  EXPECT_EQ(short_input_int(), 7);
}

TEST(ConsoleInput, IntReadsTable) {
  const struct {
    const char* input;
    int number;
    bool fails;
    const char* unread;
  } cases[] = {
      {" \n\t+17x", 17, false, "x"},
      {"007a", 7, false, "a"},
      {"0x1A", 0, false, "x1A"},  // always base ten
      {"2147483647 ", INT_MAX, false, " "},
      {"-2147483648 ", INT_MIN, false, " "},
      {"99999999999 ", INT_MAX, true, " "},
      {"-99999999999999999999 ", INT_MIN, true, " "},
      {"-a", 0, true, "a"},  // the sign is taken
      {"abc", 0, true, "abc"},
      {"", 0, true, ""},
  };
  for (const auto& c : cases) {
    redirected_console console(c.input);
    EXPECT_EQ(short_input_int(), c.number) << c.input;
    EXPECT_EQ(std::cin.fail(), c.fails) << c.input;
    std::cin.clear();
    EXPECT_EQ(console.take_unread(), c.unread) << c.input;
  }
}

TEST(ConsoleInput, LineTakesEverythingUpToTheLineFeed) {
  redirected_console console("3\n  two  words \n\nlast");
  EXPECT_EQ(short_input_int(), 3);
  EXPECT_EQ(short_input_string_line(), "");  // the rest of the number's line
  EXPECT_EQ(short_input_string_line(), "  two  words ");
  EXPECT_EQ(short_input_string_line(), "");
  EXPECT_EQ(short_input_string_line(), "last");
  EXPECT_FALSE(std::cin.fail());
  EXPECT_EQ(short_input_string_line(), "");
  EXPECT_TRUE(std::cin.fail());
}

TEST(ConsoleInput, WordsEndAtClassicWhiteSpaceOnly) {
  redirected_console console(
      " \t\r\n\v\fab\001cdefghij\037k\x7f one\xe4\xb8\xad\x80 two\vthree\x85");
  EXPECT_EQ(short_input_string_word(), "ab\001cdefghij\037k\x7f");  // other bytes below 0x21
  EXPECT_EQ(short_input_string_word(), "one\xe4\xb8\xad\x80");
  EXPECT_EQ(short_input_string_word(), "two");
  EXPECT_EQ(short_input_string_word(), "three\x85");
  EXPECT_FALSE(std::cin.fail());  // the last word still counts
  EXPECT_EQ(short_input_string_word(), "");
  EXPECT_TRUE(std::cin.fail());
}

TEST(ConsoleInput, WordLeavesItsEndingByteUnread) {
  redirected_console console("word\nnext");
  EXPECT_EQ(short_input_string_word(), "word");
  EXPECT_EQ(console.take_unread(), "\nnext");
}

// A read that waits flushes what std::cin is tied to, if anything: a
// caller may have untied it.
TEST(ConsoleInput, ReadsWhenStandardInputIsTiedToNothing) {
  redirected_console console("one two\n", 1);
  std::ostream* const tied = std::cin.tie(nullptr);
  EXPECT_EQ(short_input_string_word(), "one");
  EXPECT_EQ(short_input_string_word(), "two");
  std::cin.tie(tied);
}

TEST(ConsoleInput, WordIsEmptyWhenOnlyWhiteSpaceIsLeft) {
  redirected_console console(" \n\t\n");
  EXPECT_EQ(short_input_string_word(), "");
  EXPECT_TRUE(std::cin.fail());
}

TEST(ConsoleInput, FailedStateIsStickyAndConsumesNothing) {
  redirected_console console("x word\nline\n");
  EXPECT_EQ(short_input_int(), 0);
  EXPECT_EQ(short_input_char(), '\0');
  EXPECT_EQ(short_input_int(), 0);
  EXPECT_EQ(short_input_string_word(), "");
  EXPECT_EQ(short_input_string_line(), "");
  EXPECT_FALSE(line_has_another_word());
  discard_rest_of_line();
  std::cin.clear();
  EXPECT_EQ(console.take_unread(), "x word\nline\n");
}

TEST(ConsoleInput, AtTheEndOfInputCharAndIntFail) {
  redirected_console console("  \n");
  EXPECT_EQ(short_input_char(), '\0');
  EXPECT_TRUE(std::cin.fail());
  std::cin.clear();
  EXPECT_EQ(short_input_int(), 0);
  EXPECT_TRUE(std::cin.fail());
}

TEST(ConsoleInput, LineHasAnotherWordStopsBeforeTheLineFeed) {
  redirected_console console("1 \t 0 \r\nkey");
  EXPECT_EQ(short_input_string_word(), "1");
  EXPECT_TRUE(line_has_another_word());
  EXPECT_EQ(short_input_string_word(), "0");
  EXPECT_FALSE(line_has_another_word());
  EXPECT_EQ(console.take_unread(), "\nkey");
}

TEST(ConsoleInput, LineHasAnotherWordIsFalseAtTheEndOfInput) {
  redirected_console console("1  ");
  EXPECT_EQ(short_input_string_word(), "1");
  EXPECT_FALSE(line_has_another_word());
}

TEST(ConsoleInput, DiscardRestOfLineDropsThroughTheLineFeed) {
  redirected_console console("rest of a line\nnext line\n");
  discard_rest_of_line();
  EXPECT_EQ(short_input_string_line(), "next line");
}

// What it dropped is told the user, so it must be what the line held, cut
// short where more than white space followed, however the reads split it.
TEST(ConsoleInput, DiscardRestOfLineKeepsTheStartOfWhatItDropped) {
  const struct {
    const char* input;
    const char* kept;
    bool cut_short;
  } cases[] = {
      {" \t\r\nnext", "", false},
      {"  .5 \t\r\nnext", ".5", false},
      {" 3 abc", "3 abc", false},  // the end of input
      {"0123456789abcdefghijKLM\nnext", "0123456789abcdefghij", true},
      {"0123456789abcdefghij \t \nnext", "0123456789abcdefghij", false},
      {"a                   b\nnext", "a", true},
  };
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, redirected_console::whole}) {
    for (const auto& c : cases) {
      redirected_console console(c.input, chunk);
      const dropped_text dropped = discard_rest_of_line();
      EXPECT_EQ(dropped.kept, c.kept) << c.input << ", chunk " << chunk;
      EXPECT_EQ(dropped.cut_short, c.cut_short) << c.input << ", chunk " << chunk;
      const std::string rest = console.take_unread();
      EXPECT_TRUE(rest.empty() || rest == "next") << c.input << ", chunk " << chunk;
    }
  }
}

// The reads that bypass the stream's extraction must leave its state as
// the extraction they stand for leaves a plain stream's: each is run beside
// it, on the same input, with the int and char reads that go through the
// extraction itself before and after it.

// A read and its plain counterpart, each giving its value as text.
struct read_beside_extraction {
  std::string name;
  std::function<std::string()> read;
  std::function<std::string(std::istream&)> extract;
  // Looking for a word may leave the blanks before it unread, for the word
  // read to skip.
  bool read_may_leave_blanks = false;
};

bool is_classic_white_space(int byte) {
  return byte != EOF && std::string_view(classic_white_space).find(static_cast<char>(byte)) !=
                            std::string_view::npos;
}

// Whether a word follows on the line, by looking at each byte up to it.
bool extracted_line_has_another_word(std::istream& in) {
  for (int next = in.peek(); next != EOF && next != '\n'; next = in.peek()) {
    if (!is_classic_white_space(next)) {
      return true;
    }
    in.ignore();
  }
  return false;
}

char low_byte_of_numeral(const std::string& word) {
  unsigned value = 0;
  for (const char digit : word) {
    value = (value * 2 + (digit == '1' ? 1 : 0)) % 256;
  }
  return static_cast<char>(value);
}

// The low bytes of a line's numerals, and how many words were no numerals.
std::string extracted_numerals_on_one_line(std::istream& in) {
  std::string low_bytes;
  std::size_t not_numerals = 0;
  std::string word;
  if (in >> word) {
    do {
      low_bytes += low_byte_of_numeral(word);
      not_numerals += word.find_first_not_of("01") != std::string::npos ? 1 : 0;
    } while (extracted_line_has_another_word(in) && in >> word);
  }
  return low_bytes + "/" + std::to_string(not_numerals);
}

std::string numerals_on_one_line() {
  numeral_list list = read_numerals_on_one_line();
  std::string low_bytes;
  list.low_bytes.drain([&low_bytes](const char* bytes, std::size_t count) {
    low_bytes.append(bytes, count);
    return count;
  });
  return low_bytes + "/" + std::to_string(list.not_numerals);
}

std::vector<read_beside_extraction> reads_beside_extraction() {
  std::vector<read_beside_extraction> reads = {
      {"int", [] { return std::to_string(short_input_int()); },
       [](std::istream& in) {
         int number = 0;
         in >> number;
         return std::to_string(number);
       }},
      {"char", [] { return std::string(1, short_input_char()); },
       [](std::istream& in) {
         char byte = '\0';
         in >> byte;
         return std::string(1, byte);
       }},
      {"word", [] { return short_input_string_word(); },
       [](std::istream& in) {
         std::string word;
         in >> word;
         return word;
       }},
      {"word start", [] { return short_input_word_start(shown_text::size + 1); },
       [](std::istream& in) {
         std::string word;
         in >> word;
         return word.substr(0, shown_text::size + 1);
       }},
      {"word in pieces",
       [] {
         std::string word;
         const bool came = read_word_in_pieces([&word](std::string_view piece) {
           EXPECT_FALSE(piece.empty());
           word.append(piece);
         });
         EXPECT_EQ(came, !word.empty());
         return word;
       },
       [](std::istream& in) {
         std::string word;
         in >> word;
         return word;
       }},
      {"line", [] { return short_input_string_line(); },
       [](std::istream& in) {
         std::string line;
         std::getline(in, line);
         return line;
       }},
      {"line in pieces",
       [] {
         std::string line;
         read_line_in_pieces([&line](std::string_view piece) {
           EXPECT_FALSE(piece.empty());
           line.append(piece);
         });
         return line;
       },
       [](std::istream& in) {
         std::string line;
         std::getline(in, line);
         return line;
       }},
      {"has another word", [] { return std::to_string(line_has_another_word()); },
       [](std::istream& in) { return std::to_string(extracted_line_has_another_word(in)); }, true},
      {"discard",
       [] {
         discard_rest_of_line();
         return std::string();
       },
       [](std::istream& in) {
         in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
         return std::string();
       }},
  };
  // The scan's units are held against each other in numeral_scan_test.cpp;
  // here the one the program chooses.
  reads.push_back({"numerals", numerals_on_one_line, extracted_numerals_on_one_line});
  return reads;
}

std::string rest_of(std::istream& in) {
  in.clear();
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string without_leading_blanks(std::string text) {
  const std::size_t first = text.find_first_not_of(" \t\v\f\r");
  return first == std::string::npos ? std::string() : text.substr(first);
}

TEST(ConsoleInput, ReadsLeaveTheStateThatExtractionLeaves) {
  using namespace std::string_literals;
  const std::string numerals = "1000001 1000010 1000011 1000100 1000101 1000110 1000111 1001000";
  const std::string inputs[] = {
      "",
      " \t\n\v\f\r ",
      "\n",
      "word",
      "two words\nnext",
      "a line without its line feed",
      "  \n  \nafter blank lines",
      "x\r\n\r\n y \r\n",  // CR LF, read as a line feed where the platform ends lines so
      "a lone CR\r",
      "\rword\r \r",
      "\xe4\xb8\xad\x80 \x85\n",
      "a\0b \0\n"s,
      "x 12\n",
      "12x \n-7\n",
      "+ 99999999999\n",
      "101 2\t11\n1",
      numerals,
      numerals + "\n",
      numerals + " \t" + numerals + "  \n" + numerals,
  };
  const std::vector<read_beside_extraction> reads = reads_beside_extraction();
  for (const std::string_view line_end : {"\n", "\r\n"}) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, redirected_console::whole}) {
      for (const std::string& input : inputs) {
        const std::string seen = line_end == "\n" ? input : without_cr_before_lf(input);
        for (const read_beside_extraction& first : reads) {
          for (const read_beside_extraction& then : reads) {
            redirected_console console(input, chunk, input_buffer::default_block_size, line_end);
            std::istringstream plain(seen);
            const std::string where = testing::PrintToString(input) + ", chunk " +
                                      std::to_string(chunk) + ", line end " +
                                      testing::PrintToString(line_end) + ": " + first.name +
                                      ", then " + then.name + " twice";
            for (const read_beside_extraction* read : {&first, &then, &then}) {
              EXPECT_EQ(read->read(), read->extract(plain)) << where << ", " << read->name;
              EXPECT_EQ(std::cin.rdstate(), plain.rdstate()) << where << ", " << read->name;
            }
            if (then.read_may_leave_blanks) {
              EXPECT_EQ(without_leading_blanks(console.take_unread()),
                        without_leading_blanks(rest_of(plain)))
                  << where;
            } else {
              EXPECT_EQ(console.take_unread(), rest_of(plain)) << where;
            }
          }
        }
      }
    }
  }
}

// Words of any length are held only as far as what is made of them needs,
// so that they cost no more memory than short ones: a numeral's last 32
// digits, which decide its value, and a word's first 21 bytes, one more than
// a warning quotes. Each is checked against a plain reading of the word
// held whole, with words cut by the reads and by the buffer's blocks
// everywhere.

// What the numeral read makes of a line, read plainly: the low bytes, the
// count of words that were no numerals, and the first 21 bytes of the
// first of them.
std::string plain_numerals_with_first(const std::string& line) {
  std::istringstream in(line);
  std::string low_bytes;
  std::size_t not_numerals = 0;
  std::string first;
  std::string word;
  while (in >> word) {
    low_bytes += low_byte_of_numeral(word);
    if (word.find_first_not_of("01") != std::string::npos && not_numerals++ == 0) {
      first = word.substr(0, shown_text::size + 1);
    }
  }
  return low_bytes + "/" + std::to_string(not_numerals) + "/" + first;
}

TEST(ConsoleInput, LongWordsGiveWhatTheyWouldHeldWhole) {
  const std::string digits_40 = std::string(8, '1') + std::string(24, '0') + "01000001";
  const std::string long_zeros = std::string(1000, '0');
  const std::string lines[] = {
      digits_40,                                  // longer than the digits kept
      "1" + long_zeros + "1000010",               // a leading 1 far before the last 32
      "x" + long_zeros + "1000011",               // no numeral, though its tail is
      long_zeros + "z" + long_zeros + "1000100",  // no numeral in its middle alone
      long_zeros + "2",                           // no numeral in its last byte alone
      "1000001 0123456789abcdefghijKLMNOP 1 " + digits_40 + " 1	" + digits_40,
      "0123456789abcdefghi 0123456789abcdefghij 0123456789abcdefghijk",
      "0123456789abcdefghij0 x",  // 21 bytes, the quote's limit and one
      std::string(31, '1') + " " + std::string(32, '1') + " " + std::string(33, '1'),
  };
  for (const std::size_t block : {std::size_t{16}, std::size_t{1} << 10}) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, redirected_console::whole}) {
      for (const std::string& line : lines) {
        redirected_console console(line + "\nkey", chunk, block);
        numeral_list list = read_numerals_on_one_line();
        std::string low_bytes;
        list.low_bytes.drain([&low_bytes](const char* bytes, std::size_t count) {
          low_bytes.append(bytes, count);
          return count;
        });
        EXPECT_EQ(
            low_bytes + "/" + std::to_string(list.not_numerals) + "/" + list.first_not_numeral,
            plain_numerals_with_first(line))
            << line.substr(0, 60) << ", block " << block << ", chunk " << chunk;
        EXPECT_EQ(console.take_unread(), "\nkey") << line.substr(0, 60);
      }
    }
  }
}

TEST(ConsoleInput, WordStartKeepsTheFirstBytesOfAWordOfAnyLength) {
  const std::string long_word = "encrypt" + std::string(5000, 'x');
  for (const std::size_t block : {std::size_t{16}, input_buffer::default_block_size}) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, redirected_console::whole}) {
      redirected_console console(" \n" + long_word + "\texit encrypt", chunk, block);
      EXPECT_EQ(short_input_word_start(21), long_word.substr(0, 21));
      EXPECT_EQ(short_input_word_start(21), "exit");
      EXPECT_EQ(short_input_word_start(1), "e");
      EXPECT_FALSE(std::cin.fail());
      EXPECT_EQ(short_input_word_start(21), "");
      EXPECT_TRUE(std::cin.fail());
    }
  }
}

// The dialogue takes a long word for what it is: no command, however it
// starts, and a numeral whose digits before its last 32 change nothing.
TEST(ConsoleInput, DialogueTakesLongWordsAsHeldWhole) {
  const std::string long_zeros(100000, '0');
  const struct {
    std::string input;
    std::string same_as;
  } cases[] = {
      {"encrypt" + std::string(100000, 't') + "\nexit\n", "encryptt\nexit\n"},
      {"decrypt\n1" + long_zeros + "1001000 1101001\n+ 0\n", "decrypt\n1001000 1101001\n+ 0\n"},
      {"decrypt\n1001000 y" + long_zeros + "\n+ 0\n",
       "decrypt\n1001000 y" + long_zeros.substr(0, 20) + "\n+ 0\n"},
  };
  for (const auto& c : cases) {
    redirected_console long_words(c.input, 4096, 4096);
    const int status = long_words.run_dialogue();
    redirected_console short_words(c.same_as);
    EXPECT_EQ(status, short_words.run_dialogue()) << c.same_as;
    EXPECT_EQ(long_words.output(), short_words.output()) << c.same_as;
    EXPECT_EQ(long_words.errors(), short_words.errors()) << c.same_as;
  }
}

}  // namespace
