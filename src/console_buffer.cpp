/*
 * Feeds a stream's get area with blocks from a source function. underflow calls refill, which
 * calls read_block until a byte is unread or the source is done. Where CRLF is folded, a CR that
 * ends a block is withheld and put before the next one, so that a split pair meets again.
 */
#include "console_buffer.h"

#include <cerrno>
#include <iostream>
#include <utility>

#include "line_ends.h"

console_buffer::console_buffer(input_source source, std::size_t block_size,
                               std::string_view line_end)
    : source_(std::move(source)),
      block_(new char[block_size + 1]),
      block_size_(block_size),
      folds_crlf_(line_end == "\r\n") {
  setg(block_.get(), block_.get(), block_.get());
}

bool console_buffer::refill() {
  // A loop, because a block that holds only a withheld CR leaves nothing to read yet.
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

void console_buffer::read_block() {
  std::cout.flush();
  // The first byte of the block stays free for a withheld CR.
  char* begin = block_.get() + 1;
  const long got = source_(begin, block_size_);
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

console_buffer::int_type console_buffer::underflow() {
  return refill() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}
