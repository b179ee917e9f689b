// The rules of the platform room that hold on every platform.

#include "platform.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using platform::ends_console_input;

// A Windows console hands over a line at a time; one of nothing but Ctrl-Z
// ends the input, and any other is data.
TEST(Platform, OnlyALineOfCtrlZEndsConsoleInput) {
  const struct {
    std::string_view line;
    bool ends;
  } cases[] = {
      {"\x1a\r\n", true},
      {"\x1a\n", true},
      {"\x1a", true},
      {"a\x1a\r\n", false},
      {"\x1a"
       "a\r\n",
       false},
      {"\x1a\x1a\r\n", false},
      {"\x1a \r\n", false},
      {"\r\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ends_console_input(c.line), c.ends) << testing::PrintToString(c.line);
  }
}

}  // namespace
