// The buffer behind std::cout in this program. It gathers small writes and
// hands large ones on whole, so that output takes the same writes whatever
// the standard library, and it keeps the reason a write failed.
#ifndef VALDREN_OUTPUT_BUFFER_H_
#define VALDREN_OUTPUT_BUFFER_H_

#include <cstddef>
#include <memory>
#include <streambuf>

#include "platform.h"

// Where output goes: a writer as platform.h describes standard output's.
using output_sink = platform::output_writer;

// Once a write has failed, the buffer writes no more, and every write to it
// fails.
class output_buffer final : public std::streambuf {
 public:
  // Larger writes were slower through pipes. A write of this size or more
  // goes out whole, without a copy.
  static constexpr std::size_t default_buffer_size = std::size_t{64} * 1024;
  // The system takes larger writes into a file's pages at less cost per
  // byte: 64 MiB took 1.19x as long to encrypt to a file in writes of
  // default_buffer_size, on a Xeon (Skylake-SP), though the buffer then
  // takes a copy of each chunk of numerals.
  static constexpr std::size_t file_buffer_size = std::size_t{1} << 20;

  explicit output_buffer(output_sink sink, std::size_t buffer_size = default_buffer_size);
  ~output_buffer() override;
  output_buffer(const output_buffer&) = delete;
  output_buffer& operator=(const output_buffer&) = delete;

  // The errno of the write that failed, or 0.
  int write_error() const { return write_error_; }

 protected:
  int_type overflow(int_type byte) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  bool write_buffer();
  bool write_out(const char* bytes, std::size_t count);

  output_sink sink_;
  std::unique_ptr<char[]> buffer_;
  std::size_t buffer_size_;
  int write_error_ = 0;
};

// The size of standard output's buffer: file_buffer_size where it is a
// regular file, default_buffer_size elsewhere.
std::size_t standard_output_buffer_size();

#endif  // VALDREN_OUTPUT_BUFFER_H_
