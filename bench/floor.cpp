// The floor that the benchmark holds valdren against: the least work each
// of its jobs needs under valdren's design, done as fast as this CPU
// allows. It takes the benchmark's sessions of one command, "encrypt\n+ K\n"
// and a line of text, or "decrypt\n", a line of numerals one space apart and
// "+ K\n", and writes the result line alone.
//
// - Encrypting, it reads a block at a time and writes each byte's numeral
//   from a table of 256 as it reads, holding nothing but the block and the
//   numerals on their way out.
// - Decrypting, it reads the numerals a block at a time and keeps one byte
//   of each, classing sixteen bytes at once where the CPU can, and writes
//   the bytes shifted back once the key has come.
//
// It checks nothing beyond what it needs to find its way, and is no part of
// valdren: the benchmark script checks its output.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform.h"
#include "sixteen_bytes.h"

namespace {

// Writes go out as large as valdren's: 256 KiB and 1 MiB writes were no
// faster to a file, and slower through pipes, where the reader then waits
// on the writer for longer.
constexpr std::size_t write_size = std::size_t{64} << 10;
// Room for the low bytes of the most numerals the benchmark gives, as
// address space: only the pages that are written take memory.
constexpr std::size_t input_room = std::size_t{8} << 30;
constexpr std::size_t read_block = std::size_t{256} << 10;

[[noreturn]] void fail(const char* why) {
  std::fprintf(stderr, "valdren_floor: %s\n", why);
  std::exit(1);
}

char* reserve(std::size_t size) {
  char* pages = platform::allocate_pages(size);
  if (pages == nullptr) {
    fail("no memory");
  }
  platform::advise_huge_pages(pages, size);
  return pages;
}

void write_all(const char* bytes, std::size_t count) {
  while (count != 0) {
    // Made for each write: the floor writes to files and pipes only, where
    // the writer keeps nothing between writes.
    const std::ptrdiff_t wrote = platform::standard_output_writer()(bytes, count);
    if (wrote <= 0) {
      fail("write error");
    }
    bytes += wrote;
    count -= static_cast<std::size_t>(wrote);
  }
}

std::size_t read_some(char* into, std::size_t room) {
  const std::ptrdiff_t got = platform::read_standard_input(into, room);
  if (got < 0) {
    fail("read error");
  }
  return static_cast<std::size_t>(got);
}

// The key as "+ K" or "- K": what to add to a code.
long long key_amount(std::string_view line) {
  const long long amount = std::strtoll(std::string(line.substr(1)).c_str(), nullptr, 10);
  return line[0] == '-' ? -amount : amount;
}

struct numeral_entry {
  char bytes[40];
  std::size_t size;  // with its space
};

// The table of each byte's numeral and space under the key "+ K" or "- K".
void fill_numerals(numeral_entry (&numerals)[256], long long amount) {
  for (int byte = 0; byte < 256; ++byte) {
    const long long code = static_cast<signed char>(byte) + amount;
    numeral_entry& entry = numerals[byte];
    std::size_t digits = 0;
    for (unsigned long long value = code > 0 ? static_cast<unsigned long long>(code) : 0;
         value != 0 || digits == 0; value /= 2) {
      entry.bytes[digits++] = static_cast<char>('0' + value % 2);
    }
    std::reverse(entry.bytes, entry.bytes + digits);
    entry.bytes[digits] = ' ';
    entry.size = digits + 1;
  }
}

// Writes the numerals of [begin, end) through `out`, a write whenever it
// holds a write's worth.
void write_numerals(const numeral_entry (&numerals)[256], const char* begin, const char* end,
                    char* out, std::size_t& used) {
  for (const char* byte = begin; byte != end; ++byte) {
    const numeral_entry& entry = numerals[static_cast<unsigned char>(*byte)];
    std::memcpy(out + used, entry.bytes, 16);
    used += entry.size;
    if (used >= write_size) {
      write_all(out, used);
      used = 0;
    }
  }
}

void encrypt() {
  char* block = reserve(read_block);
  // The command's line and the key's line come first, in the first reads.
  std::size_t filled = 0;
  const char* key_start = nullptr;
  const char* key_end = nullptr;
  while (key_end == nullptr) {
    const std::size_t got = read_some(block + filled, read_block - filled);
    if (got == 0) {
      fail("no key");
    }
    filled += got;
    const std::string_view read(block, filled);
    const std::size_t command_end = read.find('\n');
    const std::size_t line_end = read.find('\n', command_end + 1);
    if (command_end != std::string_view::npos && line_end != std::string_view::npos) {
      key_start = block + command_end + 1;
      key_end = block + line_end;
    }
  }
  static numeral_entry numerals[256];
  fill_numerals(numerals, key_amount({key_start, static_cast<std::size_t>(key_end - key_start)}));

  char* out = reserve(write_size + 64);
  std::size_t used = 0;
  const char* begin = key_end + 1;
  const char* end = block + filled;
  for (;;) {
    const char* line_feed =
        static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
    write_numerals(numerals, begin, line_feed != nullptr ? line_feed : end, out, used);
    if (line_feed != nullptr) {
      break;
    }
    // Reads of a block each, as valdren's: larger ones were no faster.
    filled = read_some(block, read_block);
    if (filled == 0) {
      break;
    }
    begin = block;
    end = block + filled;
  }
  out[used++] = '\n';
  write_all(out, used);
}

std::uint64_t eight_bytes_at(const char* bytes) {
  std::uint64_t loaded;
  std::memcpy(&loaded, bytes, sizeof loaded);
  return loaded;
}

// The low eight bits of the `length` digits that end at `stop`.
char low_byte_before(const char* stop, std::size_t length) {
  const std::size_t before = 64 - 8 * std::min<std::size_t>(length, 8);
  const std::uint64_t digits = eight_bytes_at(stop - 8) & ~std::uint64_t{0} << before;
  return static_cast<char>(((digits & 0x0101010101010101) * 0x8040201008040201) >> 56);
}

// Converts the numerals in [start, end) whose spaces lie there, and returns
// where the first it left starts; at a byte that is neither a digit nor a
// space, the numeral before it is the last, and `ended` is set.
const char* convert(const char* start, const char* end, char*& out, bool& ended) {
  const char* block = start;
  if constexpr (chosen_lanes::at_once) {
    for (; end - block >= 16; block += 16) {
      const sixteen_byte_classes classes = chosen_lanes::classes_of_sixteen_bytes(block);
      const std::uint32_t before_others =
          classes.others == 0 ? 0xFFFF : (1U << std::countr_zero(classes.others)) - 1;
      for (std::uint32_t ends = classes.spaces & before_others; ends != 0; ends &= ends - 1) {
        const char* stop = block + std::countr_zero(ends);
        *out++ = low_byte_before(stop, static_cast<std::size_t>(stop - start));
        start = stop + 1;
      }
      if (classes.others != 0) {
        block += std::countr_zero(classes.others);
        if (block != start) {
          *out++ = low_byte_before(block, static_cast<std::size_t>(block - start));
        }
        ended = true;
        return block;
      }
    }
  }
  for (; block != end; ++block) {
    if (*block == ' ' || (*block != '0' && *block != '1')) {
      if (block != start) {
        *out++ = low_byte_before(block, static_cast<std::size_t>(block - start));
      }
      start = block + 1;
      if (*block != ' ') {
        ended = true;
        return block;
      }
    }
  }
  return start;
}

void decrypt() {
  // Eight bytes before the block, so that a numeral's last eight digits
  // can always be loaded whole, and a cut numeral carried in front.
  constexpr std::size_t front = 64;
  char* block = reserve(front + read_block);
  std::memset(block, '0', front);
  char* bytes = reserve(input_room / 4);
  char* out = bytes;

  std::size_t filled = read_some(block + front, read_block);
  const char* start = static_cast<const char*>(std::memchr(block + front, '\n', filled)) + 1;
  const char* end = block + front + filled;
  bool ended = false;
  while (!ended) {
    start = convert(start, end, out, ended);
    if (ended) {
      break;
    }
    // A numeral cut by the block's end goes in front of the next block.
    const auto cut = static_cast<std::size_t>(end - start);
    if (cut > front - 8) {
      fail("numeral too long");
    }
    std::memmove(block + front - cut, start, cut);
    filled = read_some(block + front, read_block);
    start = block + front - cut;
    end = block + front + filled;
    if (filled == 0) {
      if (start != end) {
        *out++ = low_byte_before(end, static_cast<std::size_t>(end - start));
      }
      break;
    }
  }
  // The key's line follows the numerals' line end.
  std::string key(start + (start != end ? 1 : 0), end);
  while (key.find('\n') == std::string::npos) {
    const std::size_t got = read_some(block + front, read_block);
    if (got == 0) {
      break;
    }
    key.append(block + front, got);
  }
  const auto shift = static_cast<unsigned char>(-key_amount(key.substr(0, key.find('\n'))));
  *out++ = static_cast<char>('\n' - shift);
  // Each piece is shifted just before it is written, while it is in the
  // cache.
  for (char* next = bytes; next != out;) {
    const std::size_t count =
        std::min<std::size_t>(write_size, static_cast<std::size_t>(out - next));
    for (std::size_t i = 0; i < count; ++i) {
      next[i] = static_cast<char>(static_cast<unsigned char>(next[i]) + shift);
    }
    write_all(next, count);
    next += count;
  }
}

}  // namespace

// Usage: valdren_floor encrypt|decrypt < SESSION > RESULT
int main(int argc, char** argv) {
  const std::string_view command = argc == 2 ? argv[1] : "";
  // Pipes as large as valdren asks for.
  platform::prepare_standard_streams();
  if (command == "encrypt") {
    encrypt();
  } else if (command == "decrypt") {
    decrypt();
  } else {
    fail("usage: valdren_floor encrypt|decrypt < SESSION > RESULT");
  }
  return 0;
}
