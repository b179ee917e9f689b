#include "console_input.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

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
  redirected_console console(" \t\r\n\v\fone\xe4\xb8\xad\x80 two\vthree\x85");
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

}  // namespace
