// The buffer behind std::cin, as the reads meet it.

#include "input_buffer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "console_input.h"

namespace {

TEST(InputBuffer, AFailedReadEndsInputAndKeepsItsReason) {
  int reads = 0;
  input_buffer input({[&reads](char* into, std::size_t) -> std::ptrdiff_t {
    if (++reads == 1) {
      *into = 'a';
      return 1;
    }
    errno = EIO;
    return -1;
  }});
  std::streambuf* const saved = install_input_buffer(std::cin, input);
  std::cin.clear();
  EXPECT_EQ(short_input_string_word(), "a");
  EXPECT_EQ(short_input_string_word(), "");
  EXPECT_EQ(short_input_char(), '\0');
  std::cin.clear();
  EXPECT_EQ(short_input_string_line(), "");
  uninstall_input_buffer(std::cin, saved);
  std::cin.clear();
  EXPECT_EQ(input.read_error(), EIO);
  EXPECT_EQ(reads, 2);  // a source that failed is not asked again
}

// A CR that ends a read is held back to see whether a line feed follows;
// where the next read fails instead, it is a byte of the line after all.
TEST(InputBuffer, ACrHeldBackComesWhereTheNextReadFails) {
  const auto read_then_fail = [reads = 0](char* into, std::size_t) mutable -> std::ptrdiff_t {
    if (++reads == 1) {
      std::memcpy(into, "ab\r", 3);
      return 3;
    }
    errno = EIO;
    return -1;
  };
  input_buffer input({read_then_fail}, input_buffer::default_block_size, "\r\n");
  std::streambuf* const saved = install_input_buffer(std::cin, input);
  std::cin.clear();
  EXPECT_EQ(short_input_string_line(), "ab\r");
  uninstall_input_buffer(std::cin, saved);
  std::cin.clear();
  EXPECT_EQ(input.read_error(), EIO);
}

// A block is read only once every byte of the last one is taken, however
// often a caller asks, so that none is lost or read twice.
TEST(InputBuffer, RefillsOnlyOnceWhatWasReadIsTaken) {
  int reads = 0;
  input_buffer input({[&reads](char* into, std::size_t) -> std::ptrdiff_t {
    if (++reads > 2) {
      return 0;
    }
    into[0] = static_cast<char>('0' + reads);
    into[1] = 'x';
    return 2;
  }});
  ASSERT_TRUE(input.refill());
  EXPECT_TRUE(input.refill());
  EXPECT_EQ(input.unread(), "1x");
  input.consume(1);
  EXPECT_TRUE(input.refill());
  EXPECT_EQ(input.unread(), "x");
  input.consume(1);
  EXPECT_TRUE(input.refill());
  EXPECT_EQ(input.unread(), "2x");
  input.consume(2);
  EXPECT_FALSE(input.refill());
  EXPECT_EQ(reads, 3);
}

// The reads find their buffer only where it was installed; a stream that
// reads through any other buffer fails them, whatever it holds.
TEST(InputBuffer, ReadsFailOnAStreamWithAnotherBuffer) {
  std::stringbuf other("word\nline\n");
  std::streambuf* const saved = std::cin.rdbuf(&other);
  std::cin.clear();
  EXPECT_EQ(program_input(), nullptr);
  EXPECT_EQ(short_input_string_word(), "");
  EXPECT_TRUE(std::cin.bad());
  std::cin.clear();
  EXPECT_EQ(short_input_string_line(), "");
  EXPECT_TRUE(std::cin.bad());
  std::cin.rdbuf(saved);
  std::cin.clear();
}

// A buffer set over the installed one by other means is the stream's
// buffer now, and the installed one no longer counts.
TEST(InputBuffer, ABufferSetOverTheInstalledOneHidesIt) {
  input_buffer input({[](char*, std::size_t) -> std::ptrdiff_t { return 0; }});
  std::streambuf* const saved = install_input_buffer(std::cin, input);
  std::stringbuf other("word\n");
  std::cin.rdbuf(&other);
  EXPECT_EQ(installed_input_buffer(std::cin), nullptr);
  std::cin.rdbuf(&input);
  EXPECT_EQ(installed_input_buffer(std::cin), &input);
  uninstall_input_buffer(std::cin, saved);
}

// Once it is uninstalled, the stream no longer counts as having it, even if
// the same buffer is set behind it by other means.
TEST(InputBuffer, UninstallingForgetsTheBuffer) {
  input_buffer input({[](char*, std::size_t) -> std::ptrdiff_t { return 0; }});
  std::streambuf* const saved = install_input_buffer(std::cin, input);
  EXPECT_EQ(installed_input_buffer(std::cin), &input);
  uninstall_input_buffer(std::cin, saved);
  EXPECT_EQ(installed_input_buffer(std::cin), nullptr);
  std::cin.rdbuf(&input);
  EXPECT_EQ(installed_input_buffer(std::cin), nullptr);
  std::cin.rdbuf(saved);
}

}  // namespace
