#include "console_input.h"

#include <climits>
#include <cstdio>
#include <iostream>
#include <limits>

namespace {

// The classic set; bytes from 0x80 up never count. Lambdas rather than
// functions, so that each scan gets its test inlined.
constexpr auto is_white_space = [](char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' && (byte == ' ' || (byte >= '\t' && byte <= '\r'));
};
constexpr auto is_not_white_space = [](char c) { return !is_white_space(c); };
constexpr auto is_blank = [](char c) { return c != '\n' && is_white_space(c); };
constexpr auto is_not_line_feed = [](char c) { return c != '\n'; };

// std::streambuf keeps its read pointers protected. Words and lines are
// scanned in place in the stream's buffer, rather than with a call per byte,
// through member pointers formed in this derived class, as the language
// allows.
struct get_area : std::streambuf {
  static const char* next(std::streambuf& in) { return (in.*&get_area::gptr)(); }
  static const char* end(std::streambuf& in) { return (in.*&get_area::egptr)(); }
  static void consume(std::streambuf& in, std::ptrdiff_t count) {
    for (; count > INT_MAX; count -= INT_MAX) {
      (in.*&get_area::gbump)(INT_MAX);
    }
    (in.*&get_area::gbump)(static_cast<int>(count));
  }
};

// Like the stream's own reads: once input has ended or failed, fail at once.
bool input_is_readable() {
  if (std::cin.good()) {
    return true;
  }
  std::cin.setstate(std::ios::failbit);
  return false;
}

// The next byte, unread, or EOF at the end of input or after a read error,
// which it records in the stream's state.
int peek_byte(std::streambuf& in) {
  if (get_area::next(in) != get_area::end(in)) {
    return std::char_traits<char>::to_int_type(*get_area::next(in));
  }
  if (std::ostream* out = std::cin.tie()) {
    out->flush();  // the read may wait for the user
  }
  try {
    const int byte = in.sgetc();
    if (byte == EOF) {
      std::cin.setstate(std::ios::eofbit);
    }
    return byte;
  } catch (const std::ios_base::failure&) {
    // The library's file buffer throws on a failed read; errno still says why.
    std::cin.setstate(std::ios::badbit);
    return EOF;
  }
}

// Takes bytes while keep(byte) holds, appending them to taken when it is
// given, and returns the byte that stopped it, left unread, or EOF.
template <class Keep>
int take_while(Keep keep, std::string* taken) {
  std::streambuf& in = *std::cin.rdbuf();
  for (int byte = peek_byte(in); byte != EOF; byte = peek_byte(in)) {
    const char* begin = get_area::next(in);
    const char* end = get_area::end(in);
    if (begin == end) {  // a buffer that hands out one byte at a time
      if (!keep(static_cast<char>(byte))) {
        return byte;
      }
      if (taken != nullptr) {
        taken->push_back(static_cast<char>(byte));
      }
      in.sbumpc();
      continue;
    }
    // A plain loop: the runs are mostly short, too short for an unrolled search.
    const char* stop = begin;
    while (stop != end && keep(*stop)) {
      ++stop;
    }
    if (taken != nullptr) {
      taken->append(begin, static_cast<std::size_t>(stop - begin));
    }
    get_area::consume(in, stop - begin);
    if (stop != end) {
      return std::char_traits<char>::to_int_type(*stop);
    }
  }
  return EOF;
}

}  // namespace

int short_input_int() {
  int number = 0;
  std::cin >> number;
  return number;
}

char short_input_char() {
  char byte = '\0';
  std::cin >> byte;
  return byte;
}

std::string short_input_string_line() {
  std::string line;
  if (!input_is_readable()) {
    return line;
  }
  if (take_while(is_not_line_feed, &line) == '\n') {
    std::cin.rdbuf()->sbumpc();
  } else if (line.empty()) {
    std::cin.setstate(std::ios::failbit);
  }
  return line;
}

std::string short_input_string_word() {
  std::string word;
  if (!input_is_readable()) {
    return word;
  }
  if (take_while(is_white_space, nullptr) == EOF) {
    std::cin.setstate(std::ios::failbit);
    return word;
  }
  take_while(is_not_white_space, &word);
  return word;
}

bool line_has_another_word() {
  if (!input_is_readable()) {
    return false;
  }
  const int next = take_while(is_blank, nullptr);
  return next != EOF && next != '\n';
}

void discard_rest_of_line() {
  std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}
