/*
 * Each function here works from its argument alone, by plain searches and loops, and keeps no
 * state between calls.
 */
#include "plain_readings.h"

#include <algorithm>
#include <cstdio>

std::string binary_numeral(long long value) {
  if (value <= 0) {
    return "0";
  }
  std::string digits;
  // The lowest digit comes out first, so each goes in front: 6 gives 0, then 10, then 110.
  for (; value > 0; value /= 2) {
    digits.insert(digits.begin(), static_cast<char>('0' + value % 2));
  }
  return digits;
}

std::string without_cr_before_lf(std::string_view input) {
  std::string folded;
  folded.reserve(input.size());
  for (std::size_t start = 0; start < input.size();) {
    // With no CR LF left, the search gives npos, which min turns into the input's end; start then
    // lies past it and the loop ends.
    const std::size_t cr = std::min(input.find("\r\n", start), input.size());
    folded.append(input.substr(start, cr - start));
    start = cr + 1;  // past the CR, to its line feed
  }
  return folded;
}

shown_text shown_of_dropped(const std::string& dropped) {
  shown_text shown;
  const std::size_t first = dropped.find_first_not_of(classic_white_space);
  if (first == std::string::npos) {
    return shown;
  }
  shown.kept = dropped.substr(first, shown_text::size);
  shown.kept.erase(shown.kept.find_last_not_of(classic_white_space) + 1);
  // White space alone past the limit doesn't count: 25 bytes from first whose last 5 are spaces
  // are not cut short.
  shown.cut_short =
      dropped.size() > first + shown_text::size &&
      dropped.find_first_not_of(classic_white_space, first + shown_text::size) != std::string::npos;
  return shown;
}

std::string quoted_plainly(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte >= 0x20 && byte <= 0x7E) {
      quoted += c;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      quoted += escape;
    }
  }
  return quoted + "\"";
}
