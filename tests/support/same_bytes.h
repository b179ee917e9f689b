// Compares long texts, such as a whole run's output, so that a failure shows
// where they first differ rather than two texts of megabytes each.
#ifndef VALDREN_TESTS_SUPPORT_SAME_BYTES_H_
#define VALDREN_TESTS_SUPPORT_SAME_BYTES_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// Use as EXPECT_TRUE(same_bytes(actual, expected)).
inline testing::AssertionResult same_bytes(std::string_view actual, std::string_view expected) {
  if (actual == expected) {
    return testing::AssertionSuccess();
  }
  const auto [first_differing, unused] =
      std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  const auto offset = static_cast<std::size_t>(first_differing - actual.begin());
  // A few bytes either side show what the difference is.
  const std::size_t from = offset < 16 ? 0 : offset - 16;
  return testing::AssertionFailure()
         << actual.size() << " bytes where " << expected.size() << " were expected, first "
         << "differing at offset " << offset << ": "
         << testing::PrintToString(std::string(actual.substr(from, 32))) << " where "
         << testing::PrintToString(std::string(expected.substr(from, 32))) << " was expected";
}

#endif  // VALDREN_TESTS_SUPPORT_SAME_BYTES_H_
