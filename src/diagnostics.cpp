#include "diagnostics.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform.h"

namespace {

// Each line leaves in one write, so that it stays whole beside what other
// programs write to the same terminal. Standard error is tied to standard
// output, so the line comes after the result line it is about.
void write_line(std::string line) {
  line.append(platform::text_line_end);
  std::cerr.write(line.data(), static_cast<std::streamsize>(line.size()));
  std::cerr.flush();
}

void warn(const std::string& text) {
  write_line("valdren: warning: " + text);
}

std::string count_of(std::uint64_t count, const char* one, const char* more) {
  return std::to_string(count) + (count == 1 ? one : more);
}

}  // namespace

int report_error(std::string_view what, std::string_view why) {
  write_line("valdren: " + std::string(what) + ": " + std::string(why));
  return EXIT_FAILURE;
}

int report_out_of_memory() {
  write_line("valdren: out of memory");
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
  warn(count_of(count, " byte", " bytes") +
       " won't decrypt back, shifted below 0; a '+' amount of 128 or more keeps every byte");
}

void warn_ignored_after_amount(const dropped_text& dropped) {
  warn("ignored " + quoted(dropped.kept, dropped.cut_short) +
       " after the key's amount; the text was read from the next line");
}

void warn_not_numerals(std::uint64_t count, std::string_view first) {
  const std::string first_quoted =
      quoted(first.substr(0, dropped_text::kept_size), first.size() > dropped_text::kept_size);
  warn((count == 1 ? "1 word was not a binary numeral (" + first_quoted + ")"
                   : std::to_string(count) + " words were not binary numerals (" + first_quoted +
                         " the first)") +
       "; each byte other than 1 counted as 0");
}

void warn_written_unshifted(const shift_key& key) {
  warn((key.whole ? "the key's sign " + quoted({&key.sign, 1}, false) + " is neither '+' nor '-'"
                  : std::string("input ended before the key")) +
       "; the bytes were written unshifted");
}
