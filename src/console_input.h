// The reads through which every piece of user input enters the program, and
// the buffer that they read from.
//
// The reads take from std::cin, whose buffer must be a console_buffer, and
// share its read position and its sticky failed state: once a read has
// failed, or has run into the end of input, every later read fails at once,
// and words and lines come back empty. Standard output is flushed before a
// read waits for input, so a prompt is on the screen first.
#ifndef VALDREN_CONSOLE_INPUT_H_
#define VALDREN_CONSOLE_INPUT_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

// Where input comes from: puts up to room bytes at into and returns how
// many, 0 at the end of input, or -1 with errno set when the read failed.
using input_source = std::function<long(char* into, std::size_t room)>;

// Standard input, read with read(2) and retried when a signal interrupts it.
input_source standard_input();

// The buffer of std::cin in this program. It reads its source in blocks and
// lets the reads scan what it holds in place. Once the source has ended or
// failed it reads no more.
class console_buffer final : public std::streambuf {
 public:
  // Measured on 512 MiB of numerals: smaller blocks cost more reads, and
  // from 1 MiB a block no longer stays in the cache while it is scanned.
  static constexpr std::size_t default_block_size = 256 * 1024;

  explicit console_buffer(input_source source, std::size_t block_size = default_block_size);

  // What has been read from the source and not yet taken.
  std::string_view unread() const { return {gptr(), static_cast<std::size_t>(egptr() - gptr())}; }
  // Takes count bytes of what is unread.
  void consume(std::size_t count) { setg(eback(), gptr() + count, egptr()); }
  // Reads the next block once everything is taken, flushing standard output
  // first since the read may wait. False at the end of input or after a
  // failed read.
  bool refill();

  // The errno of the read that failed, or 0.
  int read_error() const { return read_error_; }

  // Why a number could not be read, or nullptr: a number that can't be
  // read ends the dialogue early, and the program's exit status says so.
  const char* number_fault() const { return number_fault_; }
  void set_number_fault(const char* why) { number_fault_ = why; }

 protected:
  int_type underflow() override;

 private:
  input_source source_;
  std::vector<char> block_;
  bool source_done_ = false;
  int read_error_ = 0;
  const char* number_fault_ = nullptr;
};

// Bytes whose number is known only once they end, such as a long line or
// the low bytes of a list of numerals, kept in blocks that double in size up
// to a limit, so that none is copied to make room. The large blocks are
// pages straight from the system, handed back as soon as they are
// released, and backed by huge pages where the system has them, since
// every fresh page costs a fault; small ones come from new, which reuses
// them from one line to the next.
class byte_blocks {
 public:
  void push_back(char byte) {
    if (next_ == end_) {
      add_block();
    }
    *next_++ = byte;
  }
  void append(const char* bytes, std::size_t count);
  std::size_t size() const;

  // Calls visit(bytes, count) on the bytes in order, a block or part of one
  // at a time, until all are visited: visit returns how many of the count
  // bytes it took, at least one. What it took is released once it returns,
  // so that it can be held elsewhere without being held twice.
  template <typename Visit>
  void drain(Visit visit);

 private:
  struct release_block {
    std::size_t size;
    bool mapped;  // pages straight from the system, rather than from new
    void operator()(char* bytes) const;
  };
  using block = std::unique_ptr<char[], release_block>;

  void add_block();
  // Gives back the pages past the last byte, which a huge page may have
  // filled in without being asked.
  void release_unused_pages();
  // Releases the whole pages among the first count bytes of a block of
  // pages from the system, and returns how many bytes that was.
  static std::size_t release_front(block& pages, std::size_t count);

  std::vector<block> blocks_;
  char* next_ = nullptr;
  char* end_ = nullptr;
};

template <typename Visit>
void byte_blocks::drain(Visit visit) {
  release_unused_pages();
  for (block& pages : blocks_) {
    std::size_t left = &pages == &blocks_.back() ? static_cast<std::size_t>(next_ - pages.get())
                                                 : pages.get_deleter().size;
    std::size_t visited = 0;  // from the front of what is left of the block
    while (visited != left) {
      visited += visit(pages.get() + visited, left - visited);
      const std::size_t released = release_front(pages, visited);
      visited -= released;
      left -= released;
    }
    pages.reset();
  }
  blocks_.clear();
  next_ = end_ = nullptr;
}

// Skips white space, line ends included, then reads an optionally signed
// decimal number and leaves the byte after it unread. If what follows is not
// a number it gives 0, and if the number is out of range it gives the nearest
// int limit; either way the input fails.
int short_input_int();

// Skips white space, line ends included, and takes the next byte; '\0' when
// the input has ended or failed.
char short_input_char();

// Takes the rest of the current line. Its line feed is consumed but not
// returned.
std::string short_input_string_line();

// Skips white space, line ends included, then takes the longest run of
// bytes that are not white space and leaves the one after it unread. It is
// empty only when the input has ended or failed.
std::string short_input_string_word();

// Tells whether a word follows on the current line. It may skip white space
// up to the line feed, which it leaves unread.
bool line_has_another_word();

// Drops the rest of the current line, through its line feed, however long.
void discard_rest_of_line();

#endif  // VALDREN_CONSOLE_INPUT_H_
