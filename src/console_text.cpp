/*
 * Converts text between UTF-16 and UTF-8 in both directions, replacing malformed input with U+FFFD
 * rather than failing. Each direction decodes one code point at a time and passes it to a put
 * function, which returns the position after what it wrote. The two core conversions write into
 * the caller's room and keep no state between calls. The whole-text forms allocate for the worst
 * case, convert, and shrink to the size used.
 */
#include "console_text.h"

#include <cassert>
#include <cstdint>

namespace {

constexpr char32_t replacement_character = 0xFFFD;

bool closes_utf16_pair(char16_t unit) {
  return unit >= 0xDC00 && unit < 0xE000;
}

// Writes one to four bytes, the high bits first. U+20AC, for example, takes three: E2, 82, AC.
char* put_utf8(char32_t code, char* into) {
  assert(code <= 0x10FFFF);
  const auto byte = [](char32_t bits) {
    return static_cast<char>(static_cast<unsigned char>(bits));
  };
  if (code < 0x80) {
    *into++ = byte(code);
  } else if (code < 0x800) {
    *into++ = byte(0xC0 | code >> 6);
    *into++ = byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *into++ = byte(0xE0 | code >> 12);
    *into++ = byte(0x80 | (code >> 6 & 0x3F));
    *into++ = byte(0x80 | (code & 0x3F));
  } else {
    *into++ = byte(0xF0 | code >> 18);
    *into++ = byte(0x80 | (code >> 12 & 0x3F));
    *into++ = byte(0x80 | (code >> 6 & 0x3F));
    *into++ = byte(0x80 | (code & 0x3F));
  }
  return into;
}

// Codes from U+10000 up are split into two ten-bit halves: U+1F600 less 0x10000 is 0xF600, which
// gives D83D and DE00.
char16_t* put_utf16(char32_t code, char16_t* into) {
  if (code < 0x10000) {
    *into++ = static_cast<char16_t>(code);
  } else {
    *into++ = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
    *into++ = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
  }
  return into;
}

// What a sequence that starts with `lead` is: its length, and the range its
// second byte must be in, which rules out overlong forms, surrogates and
// codes past U+10FFFF. A length of 0 is a byte that starts nothing.
struct utf8_lead {
  int length;
  int second_low;
  int second_high;
};

utf8_lead lead_of(unsigned char lead) {
  if (lead < 0x80) {
    return {1, 0, 0};
  }
  // C0 and C1 are left out because they could only start overlong forms of codes below 0x80.
  if (lead >= 0xC2 && lead <= 0xDF) {
    return {2, 0x80, 0xBF};
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    // After ED, a second byte of A0 would give U+D800, the first surrogate; after E0, one below A0
    // would give a code that fits two bytes.
    return {3, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF};
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // After F4, a second byte of 90 would give U+110000, just past the last code.
    return {4, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF};
  }
  return {0, 0, 0};
}

// How many bytes from the start of `bytes` are a sequence begun well: all
// of it when whole, fewer where a byte breaks it off or `bytes` ends.
std::size_t well_begun(std::string_view bytes, utf8_lead lead) {
  std::size_t good = 1;
  for (; good < bytes.size() && good < static_cast<std::size_t>(lead.length); ++good) {
    const auto byte = static_cast<unsigned char>(bytes[good]);
    // Only the second byte has a range that depends on the lead; later ones may be anything from
    // 80 to BF.
    const int low = good == 1 ? lead.second_low : 0x80;
    const int high = good == 1 ? lead.second_high : 0xBF;
    if (byte < low || byte > high) {
      break;
    }
  }
  return good;
}

char32_t code_of(std::string_view sequence) {
  // Indexed by the length of the sequence, one to four bytes, to mask off the lead byte's length
  // marker. The sequence must already have been checked as whole.
  static constexpr unsigned char lead_bits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t code = static_cast<unsigned char>(sequence[0]) & lead_bits[sequence.size()];
  for (std::size_t i = 1; i < sequence.size(); ++i) {
    code = code << 6 | (static_cast<unsigned char>(sequence[i]) & 0x3F);
  }
  return code;
}

}  // namespace

std::size_t utf8_of_utf16(std::u16string_view units, char* into) {
  char* const start = into;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    char32_t code = unit;
    // The bound on i + 1 means that an opening unit at the very end becomes U+FFFD, so a caller
    // that converts in pieces must not split a pair between them.
    if (opens_utf16_pair(unit) && i + 1 < units.size() && closes_utf16_pair(units[i + 1])) {
      const char32_t high = char32_t{unit} - 0xD800U;
      const char32_t low = char32_t{units[++i]} - 0xDC00U;
      code = 0x10000 + (high << 10) + low;
    } else if (opens_utf16_pair(unit) || closes_utf16_pair(unit)) {
      code = replacement_character;
    }
    into = put_utf8(code, into);
  }
  assert(static_cast<std::size_t>(into - start) <= utf8_room(units.size()));
  return static_cast<std::size_t>(into - start);
}

utf16_written utf16_of_utf8(std::string_view bytes, char16_t* into) {
  char16_t* const start = into;
  std::size_t taken = 0;
  while (taken < bytes.size()) {
    const std::string_view rest = bytes.substr(taken);
    const utf8_lead lead = lead_of(static_cast<unsigned char>(rest[0]));
    // A byte that starts nothing counts as one byte here, which can't equal its length of 0, so it
    // goes on to the replacement below.
    const std::size_t good = lead.length == 0 ? 1 : well_begun(rest, lead);
    if (good == static_cast<std::size_t>(lead.length)) {
      into = put_utf16(code_of(rest.substr(0, good)), into);
    } else if (lead.length != 0 && good == rest.size()) {
      break;  // cut short by the end: what follows may complete it
    } else {
      into = put_utf16(replacement_character, into);
    }
    // good is at least 1, so the loop advances. The byte that broke a sequence off is not taken:
    // E2 82 41 gives one U+FFFD for the first two bytes, and then 41 is read afresh as "A".
    taken += good;
  }
  assert(static_cast<std::size_t>(into - start) <= taken);
  return {taken, static_cast<std::size_t>(into - start)};
}

std::string utf8_text_of_utf16(std::u16string_view units) {
  std::string bytes(utf8_room(units.size()), '\0');
  bytes.resize(utf8_of_utf16(units, bytes.data()));
  return bytes;
}

std::u16string utf16_text_of_utf8(std::string_view bytes) {
  // One unit a byte is enough, since even a four-byte sequence makes only two units.
  std::u16string units(bytes.size(), u'\0');
  const utf16_written written = utf16_of_utf8(bytes, units.data());
  units.resize(written.units);
  // Bytes are left over only when the end cuts a sequence short, and that whole tail becomes a
  // single U+FFFD.
  if (written.bytes_taken < bytes.size()) {
    units += static_cast<char16_t>(replacement_character);
  }
  return units;
}
