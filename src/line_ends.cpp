#include "line_ends.h"

#include <cstddef>
#include <cstring>

#include "platform.h"

std::ostream& end_line(std::ostream& out) {
  out.write(platform::text_line_end.data(),
            static_cast<std::streamsize>(platform::text_line_end.size()));
  return out.flush();
}

char* fold_crlf(char* begin, char* end) {
  char* kept = begin;  // the folded bytes end here
  const char* next = begin;
  for (;;) {
    const auto* cr =
        static_cast<const char*>(std::memchr(next, '\r', static_cast<std::size_t>(end - next)));
    // A pair's CR is dropped; a lone CR, or one that ends the range, stays.
    const char* stop = cr == nullptr ? end : cr + 1;
    const bool pairs = cr != nullptr && stop != end && *stop == '\n';
    const auto count = static_cast<std::size_t>(stop - next) - (pairs ? 1 : 0);
    if (kept != next) {
      std::memmove(kept, next, count);
    }
    kept += count;
    next = stop;
    if (next == end) {
      return kept;
    }
  }
}
