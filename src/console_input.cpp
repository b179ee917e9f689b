#include "console_input.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <typeinfo>
#include <utility>

namespace {

// The size of the huge pages that large blocks of memory are advised onto.
constexpr std::size_t huge_page = 2 << 20;

// Asks the system to back [begin, begin + size) with huge pages, wherever
// whole ones fit, so that touching it costs a fault per huge page rather
// than one per page. Does nothing where the system has no such advice.
void advise_huge_pages(void* begin, std::size_t size) {
#ifdef MADV_HUGEPAGE
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  const std::uintptr_t first = (start + huge_page - 1) & ~(huge_page - 1);
  const std::uintptr_t last = (start + size) & ~(huge_page - 1);
  if (first < last) {
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  }
#else
  static_cast<void>(begin);
  static_cast<void>(size);
#endif
}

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

// Everything that feeds the program installs a console_buffer into std::cin
// before the first read: main, and the tests and fuzz targets.
console_buffer& program_input() {
  std::streambuf* const in = std::cin.rdbuf();
  assert(in != nullptr && typeid(*in) == typeid(console_buffer));
  return static_cast<console_buffer&>(*in);
}

// Like the stream's own reads: once input has ended or failed, fail at once.
console_buffer* readable_input() {
  if (!std::cin.good()) {
    std::cin.setstate(std::ios::failbit);
    return nullptr;
  }
  return &program_input();
}

// Takes the run that find_end marks out, appending it to taken when that is
// given, and returns the byte after it, left unread, or EOF.
template <const char* (*find_end)(const char*, const char*), typename Taken = std::string>
int take_run(console_buffer& in, Taken* taken) {
  for (;;) {
    const std::string_view unread = in.unread();
    if (unread.empty()) {
      if (!in.refill()) {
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

// Most words are numerals of up to eight digits. One that has eight bytes
// of buffer from its start is copied as those eight bytes and cut to its
// length, which takes a few instructions where a copy of any length takes a
// call.
constexpr std::ptrdiff_t short_word = 8;

std::string short_word_at(const char* begin, std::size_t length) {
  std::string word(begin, begin + short_word);
  word.resize(length);
  return word;
}

template <const char* (*find_end)(const char*, const char*)>
int skip_run(console_buffer& in) {
  return take_run<find_end, std::string>(in, nullptr);
}

// Kept out of line, so that the common case around it stays small.
[[gnu::noinline]] std::string word_across_buffers(console_buffer& in) {
  std::string word;
  if (skip_run<end_of_white_space>(in) == EOF) {
    std::cin.setstate(std::ios::failbit);
  } else {
    take_run<end_of_word>(in, &word);
  }
  return word;
}

// A line that doesn't end in the buffer may be very long. It is gathered in
// blocks and then copied once into a string of its exact length: growing the
// string instead would copy it again at every step and, while copying, hold
// it twice.
std::string line_across_buffers(console_buffer& in) {
  byte_blocks gathered;
  const int next = take_run<end_of_line>(in, &gathered);
  std::string line;
  line.reserve(gathered.size());
  advise_huge_pages(line.data(), line.capacity());
  // A huge page of the line costs its whole size once anything in it is
  // written, the string's closing '\0' included. So each copy fills one
  // huge page at most, and what it took is released before the next.
  const auto start = reinterpret_cast<std::uintptr_t>(line.data());
  gathered.drain([&line, start](const char* bytes, std::size_t count) {
    const std::size_t end_of_page = huge_page - 1 - (start + line.size()) % huge_page;
    const std::size_t taken = std::min(count, end_of_page != 0 ? end_of_page : huge_page);
    line.append(bytes, taken);
    return taken;
  });
  if (next == '\n') {
    in.consume(1);
  } else if (line.empty()) {
    std::cin.setstate(std::ios::failbit);
  }
  return line;
}

}  // namespace

void byte_blocks::release_block::operator()(char* bytes) const {
  if (mapped) {
    munmap(bytes, size);
  } else {
    delete[] bytes;
  }
}

std::size_t byte_blocks::release_front(block& pages, std::size_t count) {
  const release_block whole = pages.get_deleter();
  const auto page_size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t released = count / page_size * page_size;
  if (!whole.mapped || released == 0 || released >= whole.size) {
    return 0;
  }
  char* rest = pages.release() + released;
  munmap(rest - released, released);
  pages = block(rest, release_block{whole.size - released, true});
  return released;
}

void byte_blocks::release_unused_pages() {
  if (blocks_.empty() || !blocks_.back().get_deleter().mapped) {
    return;
  }
  block& last = blocks_.back();
  const auto page_size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t used = static_cast<std::size_t>(next_ - last.get());
  const std::size_t kept = (used + page_size - 1) / page_size * page_size;
  std::size_t& size = last.get_deleter().size;
  if (kept < size) {
    munmap(last.get() + kept, size - kept);
    size = kept;
    end_ = last.get() + kept;
  }
}

void byte_blocks::add_block() {
  // Small blocks come from new, and what a line leaves there is reused by
  // the next; larger ones are pages from the system, handed back as soon as
  // the line is joined, so that they pay for the line's own pages.
  constexpr std::size_t first_size = 4 * 1024;
  constexpr std::size_t largest_small_size = 64 * 1024;
  constexpr std::size_t largest_size = huge_page;
  std::size_t size = first_size;
  if (!blocks_.empty()) {
    const std::size_t last_size = blocks_.back().get_deleter().size;
    size = last_size < largest_small_size ? 2 * last_size : largest_size;
  }
  block fresh;
  if (size <= largest_small_size) {
    fresh = block(new char[size], release_block{size, false});
  } else {
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
      throw std::bad_alloc();
    }
    advise_huge_pages(pages, size);
    fresh = block(static_cast<char*>(pages), release_block{size, true});
  }
  blocks_.push_back(std::move(fresh));  // if this throws, fresh still frees the block
  next_ = blocks_.back().get();
  end_ = next_ + size;
}

void byte_blocks::append(const char* bytes, std::size_t count) {
  while (count != 0) {
    if (next_ == end_) {
      add_block();
    }
    const std::size_t taken = std::min(count, static_cast<std::size_t>(end_ - next_));
    next_ = std::copy_n(bytes, taken, next_);
    bytes += taken;
    count -= taken;
  }
}

std::size_t byte_blocks::size() const {
  std::size_t total = 0;
  for (const block& full : blocks_) {
    total += full.get_deleter().size;
  }
  return total - static_cast<std::size_t>(end_ - next_);
}

input_source standard_input() {
  return [](char* into, std::size_t room) -> long {
    for (;;) {
      const ssize_t got = read(STDIN_FILENO, into, room);
      if (got >= 0 || errno != EINTR) {
        return static_cast<long>(got);
      }
    }
  };
}

console_buffer::console_buffer(input_source source, std::size_t block_size)
    : source_(std::move(source)), block_(block_size) {
  setg(block_.data(), block_.data(), block_.data());
}

bool console_buffer::refill() {
  if (gptr() != egptr()) {
    return true;
  }
  if (source_done_) {
    return false;
  }
  std::cout.flush();
  const long got = source_(block_.data(), block_.size());
  if (got <= 0) {
    read_error_ = got < 0 ? errno : 0;
    source_done_ = true;
    return false;
  }
  setg(block_.data(), block_.data(), block_.data() + got);
  return true;
}

console_buffer::int_type console_buffer::underflow() {
  return refill() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

int short_input_int() {
  const bool was_readable = std::cin.good();
  int number = 0;
  std::cin >> number;
  // A number that ran into the end of input is just the end of input, unless
  // its digits were too many; anything else that fails here was no number.
  if (was_readable && std::cin.fail() && (number != 0 || !std::cin.eof())) {
    program_input().set_number_fault(number != 0 ? "out of range" : "not a number");
  }
  return number;
}

char short_input_char() {
  char byte = '\0';
  std::cin >> byte;
  return byte;
}

std::string short_input_string_line() {
  std::string line;
  console_buffer* in = readable_input();
  if (in == nullptr) {
    return line;
  }
  const std::string_view unread = in->unread();
  const char* end = unread.data() + unread.size();
  const char* stop = end_of_line(unread.data(), end);
  if (stop == end) {
    return line_across_buffers(*in);
  }
  line.assign(unread.data(), stop);
  in->consume(line.size() + 1);
  return line;
}

std::string short_input_string_word() {
  console_buffer* in = readable_input();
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
  if (stop - start <= short_word && end - start >= short_word) {
    return short_word_at(start, static_cast<std::size_t>(stop - start));
  }
  return std::string(start, stop);
}

bool line_has_another_word() {
  console_buffer* in = readable_input();
  if (in == nullptr) {
    return false;
  }
  // Numerals mostly stand a single space apart. That is seen without a scan
  // and left for the word read to skip, which spares a store to the read
  // position that the next read would wait for.
  const std::string_view unread = in->unread();
  if (unread.size() >= 2 && unread[0] == ' ' && !is_white_space(unread[1])) {
    return true;
  }
  const int next = skip_run<end_of_blanks>(*in);
  return next != EOF && next != '\n';
}

void discard_rest_of_line() {
  console_buffer* in = readable_input();
  if (in != nullptr && skip_run<end_of_line>(*in) == '\n') {
    in->consume(1);
  }
}
