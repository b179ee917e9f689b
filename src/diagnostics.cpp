#include "diagnostics.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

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

// `count` and the noun after it, which is plural unless the count is one.
std::string count_of(std::uint64_t count, std::string_view one, std::string_view more) {
  return std::to_string(count) + ' ' + std::string(count == 1 ? one : more);
}

// `shown` in double quotes, each byte outside printable ASCII, each quote
// and each backslash escaped, and "..." after it where `cut_short` says
// that more followed.
std::string quoted(std::string_view shown, bool cut_short) {
  assert(shown.size() <= quoted_size);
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

// All of `text` quoted where it fits in a quote, and otherwise its start.
std::string quoted_start(std::string_view text) {
  return quoted(text.substr(0, quoted_size), text.size() > quoted_size);
}

int report_usage_error(const std::string& what) {
  write_line("valdren: " + what + "; try 'valdren --help'");
  return usage_error_status;
}

// A file's name reads best as it is, where nothing in it needs escaping.
// A name that is empty, or starts or ends with a space, is quoted too, so
// that the line shows where it begins and ends.
std::string shown_name(std::string_view name) {
  const bool plain = !name.empty() && name.front() != ' ' && name.back() != ' ' &&
                     std::all_of(name.begin(), name.end(), [](char c) {
                       return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
                     });
  return plain ? std::string(name) : quoted_start(name);
}

void warn_unshifted(const std::string& why) {
  warn(why + "; the bytes were written unshifted");
}

}  // namespace

int report_error(std::string_view what, std::string_view why) {
  write_line("valdren: " + std::string(what) + ": " + std::string(why));
  return EXIT_FAILURE;
}

int report_write_error(int error) {
  return report_error("write error", platform::error_text(error));
}

int report_out_of_memory() {
  write_line("valdren: out of memory");
  return EXIT_FAILURE;
}

int report_exception(const std::exception_ptr& thrown) {
  assert(thrown != nullptr);
  try {
    std::rethrow_exception(thrown);
  } catch (const std::bad_alloc&) {
    return report_out_of_memory();
  } catch (const std::length_error&) {
    return report_out_of_memory();
  } catch (const std::exception& other) {
    // What the library says must not break the one line into more.
    const std::string_view why = other.what();
    return report_error("internal error", why.substr(0, why.find('\n')));
  } catch (...) {
    write_line("valdren: internal error");
    return EXIT_FAILURE;
  }
}

int report_unknown_option(std::string_view word) {
  return report_usage_error("unknown option " + quoted_start(word));
}

int report_unknown_command(std::string_view word) {
  return report_usage_error("unknown command " + quoted_start(word));
}

int report_missing_key(std::string_view command) {
  return report_usage_error("missing key after " + quoted_start(command));
}

int report_bad_key(std::string_view key) {
  return report_usage_error("bad key " + quoted_start(key) +
                            ", not a sign '+' or '-' and a whole number");
}

int report_key_amount_out_of_range(std::string_view key) {
  return report_usage_error("key amount out of range in " + quoted_start(key));
}

int report_file_error(std::string_view name, std::string_view why) {
  return report_error(shown_name(name), why);
}

void warn_bytes_lost(std::uint64_t count) {
  warn(count_of(count, "byte", "bytes") +
       " won't decrypt back, shifted below 0; a '+' amount of 128 or more keeps every byte");
}

void warn_ignored_after_amount(std::string_view shown, bool cut_short) {
  warn("ignored " + quoted(shown, cut_short) +
       " after the key's amount; the text was read from the next line");
}

void warn_not_numerals(std::uint64_t count, std::string_view first) {
  const std::string first_quoted = quoted_start(first);
  warn(count_of(count, "word was not a binary numeral (", "words were not binary numerals (") +
       first_quoted + (count == 1 ? ")" : " the first)") + "; each byte other than 1 counted as 0");
}

void warn_sign_neither_plus_nor_minus(char sign) {
  warn_unshifted("the key's sign " + quoted({&sign, 1}, false) + " is neither '+' nor '-'");
}

void warn_input_ended_before_key() {
  warn_unshifted("input ended before the key");
}
