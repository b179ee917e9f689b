// Bytes whose number is known only once they end, the low bytes of a list of
// numerals, kept in blocks that double in size up to a limit, so that none
// is copied to make room.
#ifndef VALDREN_BYTE_BLOCKS_H_
#define VALDREN_BYTE_BLOCKS_H_

#include <cassert>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform.h"

// The large blocks are pages straight from the system, handed back as soon
// as they are released, and backed by huge pages where the system has them,
// since every fresh page costs a fault (decrypting 64 MiB took 1.8x as long
// without); small ones come from new, which reuses them from one line to
// the next.
class byte_blocks {
 public:
  // How large the blocks grow: they double from `first`, come from new up
  // to `largest_small`, and from there are pages from the system of
  // `largest` bytes, a multiple of the page size. The program's are the
  // defaults; the fuzz target takes small ones, which reach the pages
  // after a few bytes.
  struct block_sizes {
    std::size_t first = std::size_t{4} * 1024;
    std::size_t largest_small = std::size_t{64} * 1024;
    std::size_t largest = platform::huge_page_size;
  };

  byte_blocks() = default;
  explicit byte_blocks(const block_sizes& sizes) : sizes_(sizes) {}

  void push_back(char byte) {
    if (next_ == end_) {
      add_block();
    }
    *next_++ = byte;
  }
  std::size_t size() const;
  // Every block but the last is full, so only a first block can hold none.
  bool empty() const {
    return blocks_.empty() || (blocks_.size() == 1 && next_ == blocks_.front().get());
  }

  // Room at the end to write bytes into, at least one byte; commit(`count`)
  // keeps the first `count` bytes written there.
  std::span<char> room() {
    if (next_ == end_) {
      add_block();
    }
    return {next_, end_};
  }
  void commit(std::size_t count) {
    assert(count <= static_cast<std::size_t>(end_ - next_));
    next_ += count;
  }

  // Calls `visit`(bytes, count) on the bytes in order, a block or part of
  // one at a time, until all are visited: `visit` returns how many of the
  // count bytes it took, at least one. What it took is released once it returns,
  // so that it can be held elsewhere without being held twice.
  template <typename Visit>
  void drain(Visit visit);

 private:
  struct release_block {
    std::size_t size;
    bool from_system;  // pages straight from the system, rather than from new
    void operator()(char* bytes) const;
  };
  using block = std::unique_ptr<char[], release_block>;

  void add_block();
  // Gives back the pages past the last byte, which a huge page may have
  // filled in without being asked.
  void release_unused_pages();
  // Releases the whole pages among the first `count` bytes of `pages`, a
  // block of pages from the system, and returns how many bytes that was.
  static std::size_t release_front(block& pages, std::size_t count);

  block_sizes sizes_;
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
      const std::size_t taken = visit(pages.get() + visited, left - visited);
      assert(taken >= 1 && taken <= left - visited);  // or the drain would never end
      visited += taken;
      const std::size_t released = release_front(pages, visited);
      visited -= released;
      left -= released;
    }
    pages.reset();
  }
  blocks_.clear();
  next_ = end_ = nullptr;
}

#endif  // VALDREN_BYTE_BLOCKS_H_
