// Bytes that a scan may read before: a scan that loads eight bytes ending
// anywhere among them, as decryption's scan of numerals does, reads up to
// seven bytes before the first, whatever those hold. Only `scannable`,
// which checks that they are there, makes such bytes; the input buffer
// keeps them readable ahead of its block.
#ifndef VALDREN_SCANNABLE_BYTES_H_
#define VALDREN_SCANNABLE_BYTES_H_

#include <cassert>
#include <cstddef>
#include <string_view>

class scannable_bytes {
 public:
  static constexpr std::size_t readable_before = 7;

  std::string_view bytes() const { return bytes_; }

  // The bytes from `at`, one of these or their end, on: as readable before
  // as these are.
  scannable_bytes from(const char* at) const {
    assert(at >= bytes_.data() && at <= bytes_.data() + bytes_.size());
    return scannable_bytes(bytes_.substr(static_cast<std::size_t>(at - bytes_.data())));
  }

  // `bytes`, within memory that is readable from `readable_from` on.
  friend scannable_bytes scannable(std::string_view bytes,
                                   [[maybe_unused]] const char* readable_from) {
    assert(bytes.data() - readable_from >= static_cast<std::ptrdiff_t>(readable_before) &&
           "too few readable bytes before the scan's start");
    return scannable_bytes(bytes);
  }

 private:
  explicit scannable_bytes(std::string_view bytes) : bytes_(bytes) {}

  std::string_view bytes_;
};

scannable_bytes scannable(std::string_view bytes, const char* readable_from);

#endif  // VALDREN_SCANNABLE_BYTES_H_
