#include "diagnostics.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "line_ends.h"

namespace {

// Standard error is tied to standard output, so a line here comes after
// the result line it is about.
std::ostream& warning() {
  return std::cerr << "valdren: warning: ";
}

}  // namespace

int report_error(std::string_view what, std::string_view why) {
  std::cerr << "valdren: " << what << ": " << why << end_line;
  return EXIT_FAILURE;
}

int report_out_of_memory() {
  std::cerr << "valdren: out of memory" << end_line;
  return EXIT_FAILURE;
}

void report_amount_fault(amount_fault fault) {
  if (fault != amount_fault::none) {
    report_error("key amount",
                 fault == amount_fault::out_of_range ? "out of range" : "not a number");
  }
}

std::string quoted(std::string_view shown, bool cut_short) {
  constexpr char hex_digits[] = "0123456789abcdef";
  std::string quote = "\"";
  for (const char c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quote += {'\\', c};
    } else if (byte >= 0x20 && byte < 0x7F) {
      quote += c;
    } else {
      quote += {'\\', 'x', hex_digits[byte >> 4], hex_digits[byte & 0xF]};
    }
  }
  quote += '"';
  return cut_short ? quote + "..." : quote;
}

void warn_bytes_lost(std::uint64_t count) {
  warning() << count << (count == 1 ? " byte" : " bytes")
            << " won't decrypt back, shifted below 0; a '+' amount of 128 or more keeps every byte"
            << end_line;
}

void warn_ignored_after_amount(const dropped_text& dropped) {
  warning() << "ignored " << quoted(dropped.kept, dropped.cut_short)
            << " after the key's amount; the text was read from the next line" << end_line;
}

void warn_not_numerals(std::uint64_t count, std::string_view first) {
  const std::string first_quoted =
      quoted(first.substr(0, dropped_text::kept_size), first.size() > dropped_text::kept_size);
  if (count == 1) {
    warning() << "1 word was not a binary numeral (" << first_quoted << ")";
  } else {
    warning() << count << " words were not binary numerals (" << first_quoted << " the first)";
  }
  std::cerr << "; each byte other than 1 counted as 0" << end_line;
}

void warn_written_unshifted(const shift_key& key) {
  if (!key.whole) {
    warning() << "input ended before the key; the bytes were written unshifted" << end_line;
  } else {
    warning() << "the key's sign " << quoted({&key.sign, 1}, false)
              << " is neither '+' nor '-'; the bytes were written unshifted" << end_line;
  }
}
