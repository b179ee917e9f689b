// Compares the texts that a run writes, such as its whole output, so that a
// failure shows where they first differ rather than two texts of megabytes
// each, and where the tests keep the texts they expect.
#ifndef VALDREN_TESTS_SUPPORT_SAME_BYTES_H_
#define VALDREN_TESTS_SUPPORT_SAME_BYTES_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "first_difference.h"

// Use as EXPECT_TRUE(same_bytes(actual, expected)). A text reworded in the
// program on purpose fails here until the tests' copy says the same.
inline testing::AssertionResult same_bytes(std::string_view actual, std::string_view expected) {
  const std::string difference = first_difference(actual, expected);
  if (difference.empty()) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << difference
                                     << "\nthe tests' copy of each text the program writes is in "
                                        "tests/support/dialogue_texts.h";
}

#endif  // VALDREN_TESTS_SUPPORT_SAME_BYTES_H_
