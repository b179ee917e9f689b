#include "input_buffer.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "line_ends.h"

input_buffer::input_buffer(input_source source, std::size_t block_size,
                               std::string_view line_end)
    : source_(std::move(source)),
      block_(new char[block_size + 1]),
      block_size_(block_size),
      folds_crlf_(line_end == "\r\n") {
  setg(block_.get(), block_.get(), block_.get());
}

bool input_buffer::refill() {
  while (gptr() == egptr()) {
    if (source_done_) {
      if (!holds_cr_) {
        return false;
      }
      // A CR that ends the input is a byte of its own.
      holds_cr_ = false;
      block_[0] = '\r';
      setg(block_.get(), block_.get(), block_.get() + 1);
      return true;
    }
    read_block();
  }
  return true;
}

void input_buffer::read_block() {
  char* begin = block_.get() + 1;
  const long got = source_.read(begin, block_size_);
  if (got <= 0) {
    read_error_ = got < 0 ? errno : 0;
    source_done_ = true;
    return;
  }
  char* end = begin + got;
  if (folds_crlf_) {
    if (holds_cr_) {
      *--begin = '\r';
      holds_cr_ = false;
    }
    end = fold_crlf(begin, end);
    if (end[-1] == '\r') {
      holds_cr_ = true;
      --end;
    }
  }
  setg(block_.get(), begin, end);
}

input_buffer::int_type input_buffer::underflow() {
  return refill() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

std::optional<std::uint64_t> input_buffer::distance_to_line_feed() const {
  const std::string_view rest = unread();
  if (const std::size_t line_feed = rest.find('\n'); line_feed != std::string_view::npos) {
    return line_feed;
  }
  // Where CR LF reads as one byte, the bytes ahead would count too many.
  if (!source_.peek || source_done_ || folds_crlf_) {
    return std::nullopt;
  }
  // Short lines are the most, so the first looks are short.
  const std::unique_ptr<char[]> window(new char[block_size_]);
  std::size_t look = std::min<std::size_t>(4096, block_size_);
  std::uint64_t ahead = 0;
  for (;;) {
    const long got = source_.peek(ahead, window.get(), look);
    if (got < 0) {
      return std::nullopt;
    }
    const std::string_view seen(window.get(), static_cast<std::size_t>(got));
    if (const std::size_t line_feed = seen.find('\n'); line_feed != std::string_view::npos) {
      return rest.size() + ahead + line_feed;
    }
    if (got == 0) {
      return rest.size() + ahead;
    }
    ahead += static_cast<std::uint64_t>(got);
    look = std::min(2 * look, block_size_);
  }
}

namespace {

// The stream's own slot for a pointer, which the standard library gives out
// once per program for such use.
int installed_buffer_slot() {
  static const int slot = std::ios_base::xalloc();
  return slot;
}

}  // namespace

std::streambuf* install_input_buffer(std::istream& stream, input_buffer& buffer) {
  stream.pword(installed_buffer_slot()) = &buffer;
  return stream.rdbuf(&buffer);
}

void put_back_input(std::istream& stream, std::streambuf* saved) {
  stream.pword(installed_buffer_slot()) = nullptr;
  stream.rdbuf(saved);
}

// The slot says which buffer was installed; the stream's buffer says whether
// it still is, so a buffer set by other means is never taken for one.
input_buffer* installed_input_buffer(std::istream& stream) {
  auto* const installed = static_cast<input_buffer*>(stream.pword(installed_buffer_slot()));
  if (installed == nullptr || stream.rdbuf() != installed) {
    return nullptr;
  }
  return installed;
}
