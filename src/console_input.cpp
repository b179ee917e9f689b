#include "console_input.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>

#include "input_buffer.h"
#include "white_space.h"

namespace {

// Each of these finds where a run of bytes ends within [begin, end): the
// first byte that doesn't belong to it, or end. The runs of white space
// between words are mostly short, too short to gain from an unrolled search.

// Blank lines may come by the thousand, so their line feeds are skipped
// eight at a time: 64 MiB of them took 3.6x as long a byte at a time.
const char* end_of_white_space(const char* begin, const char* end) {
  constexpr std::uint64_t line_feeds = 0x0A0A0A0A0A0A0A0A;
  std::uint64_t bytes = 0;
  while (end - begin >= 8 && (std::memcpy(&bytes, begin, sizeof bytes), bytes == line_feeds)) {
    begin += 8;
  }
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
// bytes at a time. A byte below 0x21 still has to be white space to end the
// word. On an Intel Xeon @ 2.00GHz (Skylake-SP), a byte at a time took 1.30x
// the processor time on 64 MiB of command words of 200 letters (quartiles
// 1.21x to 1.33x, 15 pairs) and 1.10x (1.04x to 1.13x) on 16 Mi numerals a
// tab apart.
const char* end_of_word(const char* begin, const char* end) {
  const char* p = begin;
  while (end - p >= 8) {
    const std::uint64_t below_space = bytes_below_0x21(eight_bytes_at(p));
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
  while (p != end && !is_white_space(*p)) {
    ++p;
  }
  return p;
}

// Like the stream's own reads: once input has ended or failed, fail at once.
// A stream that reads through some other buffer can't be read in place, and
// fails as a stream with no buffer would.
input_buffer* readable_input() {
  input_buffer* const in = program_input();
  if (in == nullptr) {
    std::cin.setstate(std::ios::badbit);
  }
  if (!std::cin.good()) {
    std::cin.setstate(std::ios::failbit);
    return nullptr;
  }
  return in;
}

// A read may wait, so whatever the stream is tied to, the prompt on
// standard output, is flushed first, as the stream's own reads do.
void flush_tie() {
  if (std::ostream* const tied = std::cin.tie(); tied != nullptr) {
    tied->flush();
  }
}

bool refill_after_flushing_tie(input_buffer& in) {
  flush_tie();
  return in.refill();
}

// Takes the run that find_end marks out, appending it to taken when that is
// given, and returns the byte after it, left unread, or EOF.
template <const char* (*find_end)(const char*, const char*), typename Taken = std::string>
int take_run(input_buffer& in, Taken* taken) {
  for (;;) {
    const std::string_view unread = in.unread();
    if (unread.empty()) {
      if (!refill_after_flushing_tie(in)) {
        std::cin.setstate(std::ios::eofbit);
        return EOF;
      }
      continue;
    }
    const char* stop = find_end(unread.data(), unread.data() + unread.size());
    const auto length = static_cast<std::size_t>(stop - unread.data());
    if (taken != nullptr) {
      taken->append(unread.data(), length);
    }
    in.consume(length);
    if (length != unread.size()) {
      return std::char_traits<char>::to_int_type(*stop);
    }
  }
}

template <const char* (*find_end)(const char*, const char*)>
int skip_run(input_buffer& in) {
  return take_run<find_end, std::string>(in, nullptr);
}

std::string word_across_buffers(input_buffer& in) {
  std::string word;
  if (skip_run<end_of_white_space>(in) == EOF) {
    std::cin.setstate(std::ios::failbit);
  } else {
    take_run<end_of_word>(in, &word);
  }
  return word;
}

// Keeps the start of a run, and notes whether more than white space
// followed it, looking no further than the first byte that did.
struct dropped_text_collector {
  dropped_text text;

  void append(const char* bytes, std::size_t count) {
    const std::size_t kept = std::min(count, dropped_text::kept_size - text.kept.size());
    text.kept.append(bytes, kept);
    if (!text.cut_short && kept != count) {
      text.cut_short = end_of_white_space(bytes + kept, bytes + count) != bytes + count;
    }
  }
};

// Hands each piece of a line, as take_run finds it, to `take_piece`.
struct line_pieces {
  const std::function<void(std::string_view piece)>& take_piece;
  bool took_any = false;

  void append(const char* bytes, std::size_t count) {
    if (count != 0) {
      take_piece({bytes, count});
      took_any = true;
    }
  }
};

}  // namespace

input_buffer* program_input() {
  return installed_input_buffer(std::cin);
}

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

// A line may be as long as the input: it grows where it is gathered, which
// costs a copy at each doubling, as a string read from any stream does.
std::string short_input_string_line() {
  std::string line;
  read_line_in_pieces([&line](std::string_view piece) { line.append(piece); });
  return line;
}

void read_line_in_pieces(const std::function<void(std::string_view piece)>& take_piece) {
  input_buffer* const in = readable_input();
  if (in == nullptr) {
    return;
  }
  line_pieces pieces{take_piece};
  if (take_run<end_of_line>(*in, &pieces) == '\n') {
    in->consume(1);
  } else if (!pieces.took_any) {
    // As a stream's getline: an empty line at the end of input is a failed
    // read, a last line without its line feed is not.
    std::cin.setstate(std::ios::failbit);
  }
}

std::string short_input_string_word() {
  input_buffer* in = readable_input();
  if (in == nullptr) {
    return {};
  }
  // Most words lie whole in the buffer, followed by the byte that ends them,
  // and are cut out in a single pass; the rest take the general way.
  const std::string_view unread = in->unread();
  const char* end = unread.data() + unread.size();
  const char* start = end_of_white_space(unread.data(), end);
  const char* stop = end_of_word(start, end);
  if (stop == end) {
    return word_across_buffers(*in);
  }
  in->consume(static_cast<std::size_t>(stop - unread.data()));
  return {start, stop};
}

bool line_has_another_word() {
  input_buffer* in = readable_input();
  if (in == nullptr) {
    return false;
  }
  const int next = skip_run<end_of_blanks>(*in);
  return next != EOF && next != '\n';
}

dropped_text discard_rest_of_line() {
  dropped_text_collector dropped;
  input_buffer* in = readable_input();
  if (in != nullptr && skip_run<end_of_blanks>(*in) != EOF &&
      take_run<end_of_line>(*in, &dropped) == '\n') {
    in->consume(1);
  }
  std::string& kept = dropped.text.kept;
  while (!kept.empty() && is_white_space(kept.back())) {
    kept.pop_back();
  }
  return dropped.text;
}
