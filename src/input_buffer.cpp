#include "input_buffer.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "line_ends.h"

input_buffer::input_buffer(input_source source, std::size_t block_size, std::string_view line_end)
    : source_(std::move(source)),
      memory_(new char[before_block + block_size + 1]),
      block_(memory_.get() + before_block),
      block_size_(block_size),
      folds_crlf_(line_end == "\r\n") {
  std::fill_n(memory_.get(), before_block, '\0');
  setg(block_, block_, block_);
}

bool input_buffer::refill() {
  if (gptr() != egptr()) {
    return true;
  }
  const std::size_t got = read_block();
  setg(block_, block_, block_ + got);
  return got != 0;
}

std::size_t input_buffer::read_block() {
  char* const into = block_;
  for (;;) {
    if (source_done_) {
      // A CR that ends the input is a byte of its own.
      if (!std::exchange(holds_cr_, false)) {
        return 0;
      }
      *into = '\r';
      return 1;
    }
    char* begin = into + (holds_cr_ ? 1 : 0);
    const std::ptrdiff_t got = source_.read(begin, block_size_);
    if (got <= 0) {
      read_error_ = got < 0 ? errno : 0;
      source_done_ = true;
      continue;
    }
    char* end = begin + got;
    if (folds_crlf_) {
      if (std::exchange(holds_cr_, false)) {
        *into = '\r';
      }
      end = fold_crlf(into, end);
      if (end[-1] == '\r') {
        holds_cr_ = true;
        --end;
      }
    }
    // A read of nothing but a CR held back has nothing to give yet.
    if (end != into) {
      return static_cast<std::size_t>(end - into);
    }
  }
}

input_buffer::int_type input_buffer::underflow() {
  return refill() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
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

void uninstall_input_buffer(std::istream& stream, std::streambuf* saved) {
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
