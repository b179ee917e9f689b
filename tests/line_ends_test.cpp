#include "line_ends.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each CR LF folds into a line feed, whatever stands around it; a CR that
// no line feed follows, at the end of the range too, is data.
TEST(LineEnds, FoldCrLfLeavesEveryOtherByte) {
  const struct {
    std::string bytes;
    std::string folded;
  } cases[] = {
      {"", ""},
      {"a\r\nb\r\n", "a\nb\n"},
      {"\r\r\n\n", "\r\n\n"},
      {"a\rb\n\r", "a\rb\n\r"},
      {"\r\n\r\n\r\n", "\n\n\n"},
      {"\n\r", "\n\r"},
  };
  for (auto c : cases) {
    char* const begin = c.bytes.data();
    char* const end = fold_crlf(begin, begin + c.bytes.size());
    EXPECT_EQ(std::string(begin, end), c.folded) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
