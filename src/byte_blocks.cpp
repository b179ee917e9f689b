#include "byte_blocks.h"

#include <cassert>
#include <new>
#include <numeric>
#include <utility>

#include "platform.h"

void byte_blocks::release_block::operator()(char* bytes) const {
  if (from_system) {
    platform::release_pages(bytes, size);
  } else {
    delete[] bytes;
  }
}

std::size_t byte_blocks::release_front(block& pages, std::size_t count) {
  const release_block whole = pages.get_deleter();
  const std::size_t page_size = platform::page_size();
  const std::size_t released = count / page_size * page_size;
  if (!whole.from_system || released == 0 || released >= whole.size) {
    return 0;
  }
  char* rest = pages.release() + released;
  platform::release_pages(rest - released, released);
  pages = block(rest, release_block{whole.size - released, true});
  return released;
}

void byte_blocks::release_unused_pages() {
  if (blocks_.empty() || !blocks_.back().get_deleter().from_system) {
    return;
  }
  block& last = blocks_.back();
  const std::size_t page_size = platform::page_size();
  const auto used = static_cast<std::size_t>(next_ - last.get());
  const std::size_t kept = (used + page_size - 1) / page_size * page_size;
  std::size_t& block_size = last.get_deleter().size;
  if (kept < block_size) {
    platform::release_pages(last.get() + kept, block_size - kept);
    block_size = kept;
    end_ = last.get() + kept;
  }
}

void byte_blocks::add_block() {
  // Every block but the last is full, which drain and size count on.
  assert(next_ == end_);
  // Small blocks come from new, and what a line leaves there is reused by
  // the next; larger ones are pages from the system, handed back as soon as
  // the line is joined, so that they pay for the line's own pages.
  std::size_t block_size = sizes_.first;
  if (!blocks_.empty()) {
    const std::size_t last_size = blocks_.back().get_deleter().size;
    block_size = last_size < sizes_.largest_small ? 2 * last_size : sizes_.largest;
  }
  block fresh;
  if (block_size <= sizes_.largest_small) {
    fresh = block(new char[block_size], release_block{block_size, false});
  } else {
    char* pages = platform::allocate_pages(block_size);
    if (pages == nullptr) {
      throw std::bad_alloc();
    }
    platform::advise_huge_pages(pages, block_size);
    fresh = block(pages, release_block{block_size, true});
  }
  blocks_.push_back(std::move(fresh));  // if this throws, fresh still frees the block
  next_ = blocks_.back().get();
  end_ = next_ + block_size;
}

std::size_t byte_blocks::size() const {
  const std::size_t total = std::accumulate(
      blocks_.begin(), blocks_.end(), std::size_t{0},
      [](std::size_t sum, const block& full) { return sum + full.get_deleter().size; });
  return total - static_cast<std::size_t>(end_ - next_);
}
