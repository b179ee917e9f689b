// The buffer behind std::cin in this program: it reads its source in large
// blocks, lets the reads scan what it holds in place, and reads the
// platform's line end as a line feed. It is installed behind the stream so
// that the reads can find it again without guessing at the stream's buffer.
#ifndef VALDREN_INPUT_BUFFER_H_
#define VALDREN_INPUT_BUFFER_H_

#include <cassert>
#include <cstddef>
#include <functional>
#include <istream>
#include <memory>
#include <streambuf>
#include <string_view>

#include "platform.h"
#include "scannable_bytes.h"

// Where input comes from.
struct input_source {
  // Puts up to `room` bytes at `into` and returns how many, 0 at the end of
  // input, or -1 with errno set when the read failed.
  std::function<std::ptrdiff_t(char* into, std::size_t room)> read;
};

// Once the source has ended or failed, the buffer reads no more.
class input_buffer final : public std::streambuf {
 public:
  // Measured on 512 MiB of numerals: smaller blocks cost more reads, and
  // from 1 MiB a block no longer stays in the cache while it is scanned.
  static constexpr std::size_t default_block_size = std::size_t{256} * 1024;

  // A CR LF reads as a line feed where `line_end` is CR LF.
  explicit input_buffer(input_source source, std::size_t block_size = default_block_size,
                        std::string_view line_end = platform::text_line_end);

  // What has been read from the source and not yet taken.
  std::string_view unread() const { return {gptr(), static_cast<std::size_t>(egptr() - gptr())}; }
  scannable_bytes unread_to_scan() const { return scannable(unread(), memory_.get()); }
  // Takes `count` bytes of what is unread.
  void consume(std::size_t count) {
    assert(count <= static_cast<std::size_t>(egptr() - gptr()));
    setg(eback(), gptr() + count, egptr());
  }
  // Reads the next block once everything is taken. False at the end of
  // input or after a failed read. The read may wait, so a caller with a
  // prompt to show flushes it first.
  bool refill();

  // The errno of the read that failed, or 0.
  int read_error() const { return read_error_; }

 protected:
  int_type underflow() override;

 private:
  // Reads the next bytes into the block, as many as one read of the source
  // gives, and returns how many; 0 at the end of input or after a failed
  // read.
  std::size_t read_block();

  // Those a scan reads before, rounded up to a word.
  static constexpr std::size_t before_block = 8;
  static_assert(before_block >= scannable_bytes::readable_before);

  input_source source_;
  // The block, after `before_block` bytes of zeros, and one byte more than
  // a block, for a CR held back from the read before, since only the next
  // byte tells whether a line feed follows it.
  std::unique_ptr<char[]> memory_;
  char* block_;
  std::size_t block_size_;
  bool folds_crlf_;
  bool holds_cr_ = false;
  bool source_done_ = false;
  int read_error_ = 0;
};

// Puts `buffer` behind `stream` and returns the buffer it replaces, which
// uninstall_input_buffer restores.
std::streambuf* install_input_buffer(std::istream& stream, input_buffer& buffer);
void uninstall_input_buffer(std::istream& stream, std::streambuf* saved);

// The input_buffer that install_input_buffer put behind `stream`, or nullptr
// if the stream now reads through another buffer.
input_buffer* installed_input_buffer(std::istream& stream);

#endif  // VALDREN_INPUT_BUFFER_H_
