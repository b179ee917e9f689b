/*
 * Gathers bytes in one array and passes them on in order when the next write doesn't fit, on a
 * flush and at destruction. Every path to the sink goes through write_out, which keeps the first
 * failure in write_error_; after that the sink isn't called again and held bytes are dropped.
 */
#include "output_buffer.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <utility>

output_buffer::output_buffer(output_sink sink, std::size_t buffer_size)
    : sink_(std::move(sink)), buffer_(new char[buffer_size]), buffer_size_(buffer_size) {
  setp(buffer_.get(), buffer_.get() + buffer_size_);
}

// What is left unwritten goes out, as a file stream's would; a failure here
// has nobody left to tell.
output_buffer::~output_buffer() {
  write_buffer();
}

// The sink may take less than it is given: of 100 bytes with 60 taken, the next call offers the
// last 40. With `count` 0 it still reports an earlier failure.
bool output_buffer::write_out(const char* bytes, std::size_t count) {
  while (count != 0 && write_error_ == 0) {
    const std::ptrdiff_t wrote = sink_(bytes, count);
    assert(wrote <= static_cast<std::ptrdiff_t>(count));
    if (wrote <= 0) {
      // A write of 0 bytes, or a failure that left errno 0, becomes EIO, since 0 here would mean
      // no error.
      write_error_ = wrote < 0 && errno != 0 ? errno : EIO;
      break;
    }
    bytes += wrote;
    count -= static_cast<std::size_t>(wrote);
  }
  return write_error_ == 0;
}

bool output_buffer::write_buffer() {
  const auto count = static_cast<std::size_t>(pptr() - pbase());
  // Only the pointers are reset, so the bytes stay readable for write_out; after a failure they
  // aren't offered again.
  setp(buffer_.get(), buffer_.get() + buffer_size_);
  return write_out(buffer_.get(), count);
}

output_buffer::int_type output_buffer::overflow(int_type byte) {
  if (!write_buffer()) {
    return traits_type::eof();
  }
  // Called with eof, it only flushes, and not_eof below turns that into a success value.
  if (!traits_type::eq_int_type(byte, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(byte);
    pbump(1);
  }
  return traits_type::not_eof(byte);
}

// A write as large as the buffer goes out directly, after what the buffer
// holds, rather than through it.
std::streamsize output_buffer::xsputn(const char* bytes, std::streamsize count) {
  const auto size = static_cast<std::size_t>(count);
  if (size >= buffer_size_) {
    return write_buffer() && write_out(bytes, size) ? count : 0;
  }
  // A write that just fills the room left is still copied; the flush waits for the next one.
  if (size > static_cast<std::size_t>(epptr() - pptr()) && !write_buffer()) {
    return 0;
  }
  std::memcpy(pptr(), bytes, size);
  pbump(static_cast<int>(size));
  return count;
}

int output_buffer::sync() {
  return write_buffer() ? 0 : -1;
}

std::size_t standard_output_buffer_size() {
  return platform::standard_output_is_regular_file() ? output_buffer::file_buffer_size
                                                     : output_buffer::default_buffer_size;
}
