// Compares long texts, such as a whole run's output, so that a failure shows
// where they first differ rather than two texts of megabytes each.
#ifndef VALDREN_TESTS_SUPPORT_SAME_BYTES_H_
#define VALDREN_TESTS_SUPPORT_SAME_BYTES_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "first_difference.h"

// Use as EXPECT_TRUE(same_bytes(actual, expected)).
inline testing::AssertionResult same_bytes(std::string_view actual, std::string_view expected) {
  const std::string difference = first_difference(actual, expected);
  if (difference.empty()) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << difference;
}

#endif  // VALDREN_TESTS_SUPPORT_SAME_BYTES_H_
