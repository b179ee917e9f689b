// Text as Windows holds it, UTF-16, and as the program holds it, UTF-8. The
// console's calls take and give UTF-16 whatever its code page, and so do
// the command line and file names, so typed text, arguments and names reach
// the program as the same UTF-8 bytes on every platform. Kept apart from
// the calls themselves so that it is portable, and tested and fuzzed
// everywhere.
#ifndef VALDREN_CONSOLE_TEXT_H_
#define VALDREN_CONSOLE_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

// The UTF-8 bytes that `units` of UTF-16 can need: three a unit, which
// covers a pair's four.
constexpr std::size_t utf8_room(std::size_t units) {
  return 3 * units;
}

// Whether `unit` is the first of a pair, whose second must be read with it.
constexpr bool opens_utf16_pair(char16_t unit) {
  return unit >= 0xD800 && unit < 0xDC00;
}

// Whether `line`, one read from a console, is a line of nothing but Ctrl-Z,
// with which a Windows console's user ends input.
inline bool ends_console_input(std::string_view line) {
  return line == "\x1a\r\n" || line == "\x1a\n" || line == "\x1a";
}

// Writes `units` as UTF-8 at `into`, which has room for utf8_room of their
// count, and returns how many bytes it wrote. A unit of a pair without its
// other half becomes U+FFFD.
std::size_t utf8_of_utf16(std::u16string_view units, char* into);

struct utf16_written {
  std::size_t bytes_taken;
  std::size_t units;
};

// Writes `bytes` as UTF-16 at `into`, which has room for one unit a byte.
// Bytes that are not UTF-8 become U+FFFD, one for each longest run that
// starts a sequence and breaks off (as Unicode recommends). A sequence that
// the end of `bytes` cuts short is left untaken, for the caller to join to
// what follows.
utf16_written utf16_of_utf8(std::string_view bytes, char16_t* into);

// The UTF-8 of a whole text, an argument or a file name: utf8_of_utf16 on
// all of it.
std::string utf8_text_of_utf16(std::u16string_view units);

// The UTF-16 of a whole text, as utf16_of_utf8 writes it, and a sequence
// that the end cuts short is U+FFFD too, since nothing follows it.
std::u16string utf16_text_of_utf8(std::string_view bytes);

#endif  // VALDREN_CONSOLE_TEXT_H_
