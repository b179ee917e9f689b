#include "console_input.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <new>

namespace {

// The classic set; bytes from 0x80 up never count.
bool is_white_space(char c) {
  constexpr std::uint64_t white_space =
      1ULL << ' ' | 1ULL << '\t' | 1ULL << '\n' | 1ULL << '\v' | 1ULL << '\f' | 1ULL << '\r';
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' && (white_space >> byte & 1) != 0;
}

// Each of these finds where a run of bytes ends within [begin, end): the
// first byte that doesn't belong to it, or end. The runs of white space are
// mostly short, too short to gain from an unrolled search.

const char* end_of_white_space(const char* begin, const char* end) {
  while (begin != end && is_white_space(*begin)) {
    ++begin;
  }
  return begin;
}

const char* end_of_blanks(const char* begin, const char* end) {
  while (begin != end && *begin != '\n' && is_white_space(*begin)) {
    ++begin;
  }
  return begin;
}

const char* end_of_line(const char* begin, const char* end) {
  const void* line_feed = std::memchr(begin, '\n', static_cast<std::size_t>(end - begin));
  return line_feed != nullptr ? static_cast<const char*>(line_feed) : end;
}

// Words are the bulk of what decryption reads, so they are scanned eight
// bytes at a time: a byte below 0x21 gets its high bit set in below_space,
// and the lowest bit set there is exact (a borrow can only mark bytes after
// it). Such a byte still has to be white space to end the word.
const char* end_of_word(const char* begin, const char* end) {
  const char* p = begin;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t each_byte = 0x0101010101010101;
    while (end - p >= 8) {
      std::uint64_t bytes;
      std::memcpy(&bytes, p, sizeof bytes);
      const std::uint64_t below_space = (bytes - each_byte * 0x21) & ~bytes & each_byte * 0x80;
      if (below_space == 0) {
        p += 8;
        continue;
      }
      p += std::countr_zero(below_space) / 8;
      if (is_white_space(*p)) {
        return p;
      }
      ++p;
    }
  }
  while (p != end && !is_white_space(*p)) {
    ++p;
  }
  return p;
}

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

// Asks the stream for more input once its buffer is used up, flushing
// standard output first since that may wait for the user. Returns the next
// byte, unread, or EOF at the end of input or after a read error, which it
// records in the stream's state.
int refill(std::streambuf& in) {
  if (std::ostream* out = std::cin.tie()) {
    out->flush();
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

// A line that outgrows the buffer may be very long. The stream can tell how
// much input is left (all of a file, or what a pipe holds), and reserving
// that much at once spares the copies and fresh pages of growing step by
// step; the untouched part of a reservation costs no memory. It is only a
// hint: if that much can't be had, the line grows as it would anyway.
void make_room_for_what_is_left(std::streambuf& in, std::string& line) {
  constexpr std::size_t small_room = 64 * 1024;
  if (line.capacity() - line.size() >= small_room) {
    return;
  }
  const std::streamsize left = in.in_avail();
  if (left > 0) {
    try {
      line.reserve(line.size() + static_cast<std::size_t>(left));
    } catch (const std::bad_alloc&) {
    }
  }
}

// Takes the run that find_end marks out, appending it to taken when that is
// given, and returns the byte after it, left unread, or EOF.
template <const char* (*find_end)(const char*, const char*)>
int take_run(std::string* taken, bool may_be_long = false) {
  std::streambuf& in = *std::cin.rdbuf();
  for (;;) {
    const char* begin = get_area::next(in);
    const char* end = get_area::end(in);
    if (begin == end) {
      const int byte = refill(in);
      if (byte == EOF) {
        return EOF;
      }
      begin = get_area::next(in);
      end = get_area::end(in);
      if (begin == end) {  // a buffer that hands out one byte at a time
        const char next = static_cast<char>(byte);
        if (find_end(&next, &next + 1) == &next) {
          return byte;
        }
        if (taken != nullptr) {
          taken->push_back(next);
        }
        in.sbumpc();
        continue;
      }
    }
    const char* stop = find_end(begin, end);
    if (taken != nullptr) {
      taken->append(begin, static_cast<std::size_t>(stop - begin));
    }
    get_area::consume(in, stop - begin);
    if (stop != end) {
      return std::char_traits<char>::to_int_type(*stop);
    }
    if (taken != nullptr && may_be_long) {
      make_room_for_what_is_left(in, *taken);
    }
  }
}

std::string word_across_buffers() {
  std::string word;
  if (take_run<end_of_white_space>(nullptr) == EOF) {
    std::cin.setstate(std::ios::failbit);
  } else {
    take_run<end_of_word>(&word);
  }
  return word;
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
  if (take_run<end_of_line>(&line, true) == '\n') {
    std::cin.rdbuf()->sbumpc();
  } else if (line.empty()) {
    std::cin.setstate(std::ios::failbit);
  }
  return line;
}

std::string short_input_string_word() {
  if (!input_is_readable()) {
    return {};
  }
  // Most words lie whole in the buffer, followed by the byte that ends them,
  // and are cut out in a single pass; the rest take the general way.
  std::streambuf& in = *std::cin.rdbuf();
  const char* begin = get_area::next(in);
  const char* end = get_area::end(in);
  const char* start = end_of_white_space(begin, end);
  const char* stop = end_of_word(start, end);
  if (stop != end) {
    get_area::consume(in, stop - begin);
    return std::string(start, stop);
  }
  return word_across_buffers();
}

bool line_has_another_word() {
  if (!input_is_readable()) {
    return false;
  }
  const int next = take_run<end_of_blanks>(nullptr);
  return next != EOF && next != '\n';
}

void discard_rest_of_line() {
  std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}
