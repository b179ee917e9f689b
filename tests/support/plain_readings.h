// Plain, obviously right readings of what the program does, which the
// references of the tests and the fuzz targets share; they share no code
// with the program.
#ifndef VALDREN_TESTS_SUPPORT_PLAIN_READINGS_H_
#define VALDREN_TESTS_SUPPORT_PLAIN_READINGS_H_

#include <cstddef>
#include <string>
#include <string_view>

// The bytes that separate words: space, tab, line feed, vertical tab, form
// feed and carriage return.
inline constexpr char classic_white_space[] = " \t\n\v\f\r";

// The binary digits of `value`, most significant first; "0" for 0 or less.
std::string binary_numeral(long long value);

// `input` with each CR LF read as a line feed; any other CR stays.
std::string without_cr_before_lf(std::string_view input);

// What a warning shows of a text thrown away: its first 20 bytes from the
// first that is not white space, without white space at their end, and
// whether more than white space followed them.
struct shown_text {
  static constexpr std::size_t size = 20;
  std::string kept;
  bool cut_short = false;
};
shown_text shown_of_dropped(const std::string& dropped);

// `text` in double quotes as the warnings quote it: each quote and
// backslash behind a backslash, each byte outside printable ASCII as \xNN.
std::string quoted_plainly(std::string_view text);

#endif  // VALDREN_TESTS_SUPPORT_PLAIN_READINGS_H_
