#include "console_input.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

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

// The reads below bypass the stream's extraction, so these two set its
// state for them, as the stream's own reads (operator>> for a string,
// getline, ignore, peek) would.

// Where a read stopped: before a byte, or a line's line feed that it took,
// or at the end of input.
enum class read_stop { before_byte, end_of_input };

read_stop stop_before(int next) {
  return next == EOF ? read_stop::end_of_input : read_stop::before_byte;
}

// A word or a line must have a byte; a skip over white space or over the
// rest of a line need not.
enum class empty_read { fails, is_fine };

// Whether a read may start: once input has ended or failed, every read
// fails at once and takes nothing. A stream that reads through some other
// buffer can't be read in place, and fails as a stream with no buffer would.
input_buffer* readable_input() {
  input_buffer* const in = program_input();
  if (in == nullptr) {
    std::cin.setstate(installed_input_buffer(std::cin) == nullptr
                          ? std::ios::badbit | std::ios::failbit
                          : std::ios::failbit);
  }
  return in;
}

// After a read that started and took `taken` bytes, a line's line feed
// among them but not the white space skipped before a word: meeting the end
// of input ends the stream, and taking nothing where a byte was needed fails
// it, as both at once when a word finds only white space before the end.
// A run may pass 4 GiB, so `taken` is 64 bits wide even where size_t is
// 32: a count that wrapped to 0 would fail a read that took bytes.
void finish_read(read_stop stop, std::uint64_t taken = 0, empty_read empty = empty_read::is_fine) {
  std::ios::iostate state = std::ios::goodbit;
  if (stop == read_stop::end_of_input) {
    state |= std::ios::eofbit;
  }
  if (taken == 0 && empty == empty_read::fails) {
    state |= std::ios::failbit;
  }
  if (state != std::ios::goodbit) {
    std::cin.setstate(state);
  }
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
// given, and returns the byte after it, left unread, or EOF. It leaves the
// stream's state to its caller.
template <const char* (*find_end)(const char*, const char*), typename Taken = std::string>
int take_run(input_buffer& in, Taken* taken) {
  for (;;) {
    const std::string_view unread = in.unread();
    if (unread.empty()) {
      if (!refill_after_flushing_tie(in)) {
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

// The word after white space, taken into `taken`, which counts the bytes
// it takes, when the word doesn't lie whole in the buffer.
template <typename Taken>
void word_across_buffers(input_buffer& in, Taken& taken) {
  int next = skip_run<end_of_white_space>(in);
  if (next != EOF) {
    next = take_run<end_of_word>(in, &taken);
  }
  finish_read(stop_before(next), taken.taken, empty_read::fails);
}

// Most words lie whole in the buffer, followed by the byte that ends them,
// and are cut out in a single pass. Such a word, if the buffer holds one
// after white space, is taken and returned, and stays valid until the next
// read; otherwise nothing is taken, and the view is empty. Such a word is
// neither empty nor at the end of input, so it leaves the stream's state as
// it is.
std::string_view word_in_place(input_buffer& in) {
  const std::string_view unread = in.unread();
  const char* end = unread.data() + unread.size();
  const char* start = end_of_white_space(unread.data(), end);
  const char* stop = end_of_word(start, end);
  if (stop == end) {
    return {};
  }
  in.consume(static_cast<std::size_t>(stop - unread.data()));
  return {start, static_cast<std::size_t>(stop - start)};
}

// Keeps the first bytes of a run, at most `kept_size` of them.
struct run_start {
  std::size_t kept_size;
  std::string kept;
  std::uint64_t taken = 0;

  void append(const char* bytes, std::size_t count) {
    kept.append(bytes, std::min(count, kept_size - kept.size()));
    taken += count;
  }
};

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

// Hands each piece of a run, as take_run finds it, to `take_piece`.
struct run_pieces {
  const std::function<void(std::string_view piece)>& take_piece;
  std::uint64_t taken = 0;

  void append(const char* bytes, std::size_t count) {
    if (count != 0) {
      take_piece({bytes, count});
      taken += count;
    }
  }
};

}  // namespace

input_buffer* program_input() {
  return std::cin.good() ? installed_input_buffer(std::cin) : nullptr;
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
  run_pieces pieces{take_piece};
  const int next = take_run<end_of_line>(*in, &pieces);
  if (next == '\n') {
    in->consume(1);
    ++pieces.taken;
  }
  // So an empty line at the end of input fails, and a last line without
  // its line feed does not.
  finish_read(stop_before(next), pieces.taken, empty_read::fails);
}

// A word may be as long as the input: it grows where it is gathered, as a
// line does.
std::string short_input_string_word() {
  std::string word;
  read_word_in_pieces([&word](std::string_view piece) { word.append(piece); });
  return word;
}

std::string short_input_word_start(std::size_t kept_size) {
  assert(kept_size != 0);
  input_buffer* const in = readable_input();
  if (in == nullptr) {
    return {};
  }
  if (const std::string_view word = word_in_place(*in); !word.empty()) {
    return std::string(word.substr(0, kept_size));
  }
  run_start start{kept_size, {}};
  word_across_buffers(*in, start);
  return std::move(start.kept);
}

bool read_word_in_pieces(const std::function<void(std::string_view piece)>& take_piece) {
  input_buffer* const in = readable_input();
  if (in == nullptr) {
    return false;
  }
  if (const std::string_view word = word_in_place(*in); !word.empty()) {
    take_piece(word);
    return true;
  }
  run_pieces pieces{take_piece};
  word_across_buffers(*in, pieces);
  return pieces.taken != 0;
}

bool line_has_another_word() {
  input_buffer* in = readable_input();
  if (in == nullptr) {
    return false;
  }
  const int next = skip_run<end_of_blanks>(*in);
  finish_read(stop_before(next));
  return next != EOF && next != '\n';
}

dropped_text discard_rest_of_line() {
  dropped_text_collector dropped;
  if (input_buffer* in = readable_input(); in != nullptr) {
    int next = skip_run<end_of_blanks>(*in);
    if (next != EOF) {
      next = take_run<end_of_line>(*in, &dropped);
    }
    if (next == '\n') {
      in->consume(1);
    }
    finish_read(stop_before(next));
  }
  std::string& kept = dropped.text.kept;
  while (!kept.empty() && is_white_space(kept.back())) {
    kept.pop_back();
  }
  return dropped.text;
}
