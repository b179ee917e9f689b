// Converts bytes to a console's UTF-16 and back, and holds each direction
// against a plain reading of Unicode's table of well-formed UTF-8: every
// unit the same, the same bytes left for the next write, and a text cut
// anywhere, its cut-off character joined to the rest, converted as it is
// whole, and a whole text, a name or an argument, as its pieces are.
//
// The first byte says where the text is cut (its share of 256 of the
// length); the rest is the text, read as bytes and, two at a time, as
// UTF-16 units.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console_text.h"

namespace {

struct byte_range {
  unsigned char low, high;
};

struct well_formed_row {
  int length;
  byte_range bytes[4];
};

// Unicode's table of well-formed UTF-8 byte sequences, row by row.
constexpr well_formed_row well_formed[] = {
    {1, {{0x00, 0x7F}}},
    {2, {{0xC2, 0xDF}, {0x80, 0xBF}}},
    {3, {{0xE0, 0xE0}, {0xA0, 0xBF}, {0x80, 0xBF}}},
    {3, {{0xE1, 0xEC}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {3, {{0xED, 0xED}, {0x80, 0x9F}, {0x80, 0xBF}}},
    {3, {{0xEE, 0xEF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {4, {{0xF0, 0xF0}, {0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {4, {{0xF1, 0xF3}, {0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {4, {{0xF4, 0xF4}, {0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}}},
};

struct plain_reading {
  std::u16string units;
  std::size_t bytes_taken = 0;
};

void append_code(std::u16string& units, std::uint32_t code) {
  if (code >= 0x10000) {
    units += static_cast<char16_t>(0xD800 | (code - 0x10000) / 0x400);
    units += static_cast<char16_t>(0xDC00 | (code - 0x10000) % 0x400);
  } else {
    units += static_cast<char16_t>(code);
  }
}

plain_reading read_plainly(std::string_view bytes) {
  plain_reading reading;
  std::size_t at = 0;
  while (at < bytes.size()) {
    int longest = 0;
    const well_formed_row* whole = nullptr;
    for (const well_formed_row& row : well_formed) {
      int matched = 0;
      while (matched < row.length && at + matched < bytes.size() &&
             static_cast<unsigned char>(bytes[at + matched]) >= row.bytes[matched].low &&
             static_cast<unsigned char>(bytes[at + matched]) <= row.bytes[matched].high) {
        ++matched;
      }
      longest = std::max(longest, matched);
      if (matched == row.length) {
        whole = &row;
      }
    }
    if (whole != nullptr) {
      const unsigned lead_bits = whole->length == 1 ? 0x7F : 0xFF >> (whole->length + 1);
      std::uint32_t code = static_cast<unsigned char>(bytes[at]) & lead_bits;
      for (int i = 1; i < whole->length; ++i) {
        code = code * 64 + (static_cast<unsigned char>(bytes[at + i]) - 0x80);
      }
      append_code(reading.units, code);
    } else if (longest > 0 && at + longest == bytes.size()) {
      break;  // could still be whole
    } else {
      reading.units += u'\xFFFD';
    }
    at += std::max(longest, 1);
    reading.bytes_taken = at;
  }
  return reading;
}

plain_reading converted(std::string_view bytes) {
  std::u16string units(bytes.size(), u'\0');
  const utf16_written written = utf16_of_utf8(bytes, units.data());
  units.resize(written.units);
  return {units, written.bytes_taken};
}

// A pair's code, or U+FFFD for a half alone, written as UTF-8 by the rule.
std::string utf8_plainly(std::u16string_view units) {
  std::string bytes;
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t code = units[i];
    const bool high = code >= 0xD800 && code <= 0xDBFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      code = 0x10000 + (code - 0xD800) * 0x400 + (units[++i] - 0xDC00);
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    const int length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    static constexpr unsigned char lead_marks[] = {0, 0x00, 0xC0, 0xE0, 0xF0};
    std::string sequence(static_cast<std::size_t>(length), '\0');
    for (int i = length - 1; i > 0; --i, code /= 64) {
      sequence[static_cast<std::size_t>(i)] = static_cast<char>(0x80 + code % 64);
    }
    sequence[0] = static_cast<char>(lead_marks[length] + code);
    bytes += sequence;
  }
  return bytes;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "console text: %s\n", what);
  std::abort();
}

}  // namespace

// Nothing to set up; the corpus replayer calls it as libFuzzer does.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const plain_reading whole = converted(bytes);
  const plain_reading plain = read_plainly(bytes);
  if (whole.units != plain.units || whole.bytes_taken != plain.bytes_taken) {
    fail("UTF-8 read otherwise than the table says");
  }
  const std::size_t cut = bytes.size() * data[0] / 256;
  const plain_reading first = converted(bytes.substr(0, cut));
  const plain_reading rest = converted(bytes.substr(first.bytes_taken));
  if (cut - first.bytes_taken > 3 || first.units + rest.units != whole.units) {
    fail("a text cut and joined again reads otherwise than whole");
  }
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                   static_cast<unsigned char>(bytes[i + 1]));
  }
  std::string utf8(utf8_room(units.size()), '\0');
  utf8.resize(utf8_of_utf16(units, utf8.data()));
  if (utf8 != utf8_plainly(units)) {
    fail("UTF-16 written otherwise than the rule says");
  }
  // A name or an argument is whole: what its end cuts short is U+FFFD.
  const std::u16string named = plain.units + (plain.bytes_taken < bytes.size() ? u"\xFFFD" : u"");
  if (utf16_text_of_utf8(bytes) != named || utf8_text_of_utf16(units) != utf8) {
    fail("a whole text converted otherwise than its pieces");
  }
  return 0;
}
