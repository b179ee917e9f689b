// Where two long texts, such as a whole run's output, first differ, told
// in a line with a few bytes either side, rather than as two texts of
// megabytes each: for the tests and for the fuzz targets, which have no
// GoogleTest to print with.
#ifndef VALDREN_TESTS_SUPPORT_FIRST_DIFFERENCE_H_
#define VALDREN_TESTS_SUPPORT_FIRST_DIFFERENCE_H_

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "plain_readings.h"

// Empty where the texts are the same.
inline std::string first_difference(std::string_view actual, std::string_view expected) {
  if (actual == expected) {
    return {};
  }
  const auto [first_differing, unused] =
      std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  const auto offset = static_cast<std::size_t>(first_differing - actual.begin());
  const std::size_t from = offset < 16 ? 0 : offset - 16;
  return std::to_string(actual.size()) + " bytes where " + std::to_string(expected.size()) +
         " were expected, first differing at offset " + std::to_string(offset) + ": " +
         quoted_plainly(actual.substr(from, 32)) + " where " +
         quoted_plainly(expected.substr(from, 32)) + " was expected";
}

#endif  // VALDREN_TESTS_SUPPORT_FIRST_DIFFERENCE_H_
