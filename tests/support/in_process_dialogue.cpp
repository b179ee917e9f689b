/*
 * Runs the real dialogue in the test process through redirected_console, and separately works out
 * what it should have written. The reference reads commands from one string stream in a loop and
 * hands encrypt and decrypt to functions that add to a shared output string and to the errors kept
 * beside the stream. The stream's state carries over between those steps: once a read has failed
 * it is not cleared, so later reads give nothing and the loop ends.
 */
#include "in_process_dialogue.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogue_texts.h"
#include "main.h"
#include "plain_readings.h"
#include "redirected_console.h"

using dialogue_texts::banner;
using dialogue_texts::bye;
using dialogue_texts::decrypt_key_prompt;
using dialogue_texts::decrypt_numerals_prompt;
using dialogue_texts::encrypt_key_prompt;
using dialogue_texts::encrypt_text_prompt;
using dialogue_texts::hint;
using dialogue_texts::ignored_warning;
using dialogue_texts::input_ended_warning;
using dialogue_texts::invalid_key;
using dialogue_texts::lost_warning;
using dialogue_texts::not_a_number_error;
using dialogue_texts::not_numerals_warning;
using dialogue_texts::out_of_range_error;
using dialogue_texts::sign_warning;

in_process_run run_in_process(std::string input, std::size_t chunk, std::size_t block_size,
                              std::string_view line_end, std::size_t output_size) {
  return run_in_process(chunked_source(std::move(input), chunk), block_size, line_end, output_size);
}

in_process_run run_in_process(input_source source, std::size_t block_size,
                              std::string_view line_end, std::size_t output_size) {
  redirected_console console(std::move(source), block_size, line_end, output_size);
  // Runs in a statement of its own because the output and errors are complete only after the
  // dialogue has ended.
  const int status = console.run_dialogue();
  return {console.output(), console.errors(), status};
}

namespace {

// The whole line's input, and what the dialogue says on standard error.
struct reference_input {
  std::istringstream stream;
  std::string errors;
  // Set for an amount that is no number or out of range, not for input that ended; it makes the
  // exit status 1.
  bool amount_unreadable = false;
};

struct reference_key {
  char sign = '\0';
  int amount = 0;
  bool whole = true;
};

// Takes the first byte that is not white space as the sign, whatever it is; the callers decide
// what a bad one means.
reference_key read_key(reference_input& in) {
  reference_key key;
  if (!(in.stream >> key.sign)) {
    key.whole = false;
    return key;
  }
  if (in.stream >> key.amount) {
    return key;
  }
  // A failed read leaves 0 where there was no number and the nearest int limit where it was out of
  // range. So "+ -" counts as ended input, while "+ 99999999999", which also reaches the end,
  // holds INT_MAX and counts as unreadable.
  if (key.amount == 0 && in.stream.eof()) {
    key.whole = false;
  } else {
    in.amount_unreadable = true;
  }
  return key;
}

// Both commands call this last, so the amount's fault is told after their warnings.
void tell_amount_fault(reference_input& in, const reference_key& key) {
  if (in.amount_unreadable) {
    in.errors += key.amount == 0 ? not_a_number_error : out_of_range_error;
  }
}

void reference_encrypt(reference_input& in, std::string& out) {
  out += encrypt_key_prompt;
  const reference_key key = read_key(in);
  out += encrypt_text_prompt;
  // The text starts on the line after the key: for "+ 3 x\nabc", " x" is dropped with a warning
  // and abc is encrypted.
  std::string rest_of_key_line;
  if (in.stream.good()) {
    std::getline(in.stream, rest_of_key_line);
  }
  std::string text;
  std::getline(in.stream, text);
  long long lost = 0;
  // Each byte value's numeral is worked out once: one per byte of a long
  // text took most of its run.
  std::array<std::string, 256> numerals;
  for (const char byte : text) {
    // Codes are signed, so byte 0xFF is -1, and a key of + 3 makes it 2.
    const long long code = static_cast<signed char>(byte);
    // Tested inside the loop, so a bad sign is told once, at the first byte, and not at all for an
    // empty text.
    if (key.sign != '-' && key.sign != '+') {
      out += invalid_key;
      break;
    }
    const long long shifted = key.sign == '-' ? code - key.amount : code + key.amount;
    std::string& numeral = numerals[static_cast<unsigned char>(byte)];
    // Empty means not worked out yet, since a stored numeral ends in a space. Keeping them is
    // right because the key stays the same for the whole text.
    if (numeral.empty()) {
      numeral = binary_numeral(shifted) + ' ';
    }
    out += numeral;
    // Counts negative codes other than multiples of 256: 'a' less 100 is -3 and counts, 'a' less
    // 353 is -256 and does not.
    if (shifted < 0 && shifted % 256 != 0) {
      ++lost;
    }
  }
  out += dialogue_texts::line_end;  // whatever ended the input's lines
  if (const shown_text shown = shown_of_dropped(rest_of_key_line); !shown.kept.empty()) {
    in.errors += ignored_warning(quoted_plainly(shown.kept) + (shown.cut_short ? "..." : ""));
  }
  if (lost != 0) {
    in.errors += lost_warning(std::to_string(lost) + (lost == 1 ? " byte" : " bytes"));
  }
  tell_amount_fault(in, key);
}

// Unsigned arithmetic wraps without touching the low eight bits, so however long the word, its
// last eight digits decide the byte: nine 1s make 511, which gives 255. A digit other than 1
// counts as 0, so "12" gives 2.
unsigned char low_byte_of_numeral(std::string_view word) {
  unsigned value = 0;
  for (const char digit : word) {
    value = value * 2 + (digit == '1' ? 1 : 0);
  }
  return static_cast<unsigned char>(value);
}

// Only the first word that is not a numeral is shown, so only it is kept:
// a list of every one cost a long list's run more than the dialogue did.
struct reference_numerals {
  std::vector<unsigned char> values;
  std::size_t not_numeral_count = 0;
  std::string first_not_numeral;

  void add(std::string_view word) {
    values.push_back(low_byte_of_numeral(word));
    // The count goes up only for words that are not numerals, and its old value lets just the
    // first of them be kept.
    if (word.find_first_not_of("01") != std::string_view::npos && not_numeral_count++ == 0) {
      first_not_numeral = word;
    }
  }
};

// The first numeral may stand past line ends; the rest must share its line,
// which is read whole, its line feed with it, and split at white space.
reference_numerals numerals_on_one_line(std::istream& in) {
  reference_numerals numerals;
  std::string word;
  if (!(in >> word)) {
    return numerals;
  }
  numerals.add(word);
  std::string rest;
  std::getline(in, rest);
  const std::string_view line(rest);
  for (std::size_t start = line.find_first_not_of(classic_white_space);
       start != std::string_view::npos;) {
    // The last word may have no white space after it; the cap turns npos into the line's size, and
    // the next search then ends the loop.
    const std::size_t end = std::min(line.find_first_of(classic_white_space, start), line.size());
    numerals.add(line.substr(start, end - start));
    start = line.find_first_not_of(classic_white_space, end);
  }
  return numerals;
}

void reference_decrypt(reference_input& in, std::string& out) {
  out += decrypt_numerals_prompt;
  const reference_numerals numerals = numerals_on_one_line(in.stream);
  out += decrypt_key_prompt;
  const reference_key key = read_key(in);
  // The opposite of the key's shift, or 0 for a bad sign. It is widened before the sign is turned,
  // since the lowest int has no positive counterpart in an int.
  const auto undo = static_cast<long long>(key.sign == '-'   ? key.amount
                                           : key.sign == '+' ? -1LL * key.amount
                                                             : 0);
  for (const unsigned char value : numerals.values) {
    // The mask brings a negative sum back to a byte: 2 with a key of + 3 is -1, which becomes 255.
    out += static_cast<char>(static_cast<unsigned char>((value + undo) & 0xFF));
  }
  out += dialogue_texts::line_end;  // whatever ended the input's lines
  if (const std::size_t count = numerals.not_numeral_count; count != 0) {
    const std::string& first = numerals.first_not_numeral;
    const std::string shown =
        quoted_plainly(first.substr(0, 20)) + (first.size() > 20 ? "..." : "");
    in.errors += not_numerals_warning(
        count == 1
            ? "1 word was not a binary numeral (" + shown + ")"
            : std::to_string(count) + " words were not binary numerals (" + shown + " the first)");
  }
  // Ended input is tested first because a sign that was not read is '\0' and would otherwise be
  // told as a bad one. With no numerals there is nothing left unshifted, so neither warning is
  // given.
  if (!numerals.values.empty() && !key.whole) {
    in.errors += input_ended_warning;
  } else if (!numerals.values.empty() && key.sign != '+' && key.sign != '-') {
    in.errors += sign_warning(quoted_plainly(std::string(1, key.sign)));
  }
  tell_amount_fault(in, key);
}

}  // namespace

in_process_run reference_dialogue(std::string input, std::string_view line_end,
                                  bool* read_past_end) {
  if (line_end == "\r\n") {
    input = without_cr_before_lf(input);
  }
  reference_input in{std::istringstream(std::move(input)), "", false};
  // Gathered in a string, which hands itself over whole at the end, where
  // a string stream copies: a long text's numerals are megabytes.
  std::string out = banner;
  // An unknown word gets just the hint. "exit" gets the hint too, before the farewell, while the
  // end of input goes straight to the farewell.
  for (std::string command; command != "exit";) {
    command.clear();
    if (!(in.stream >> command)) {
      break;
    }
    if (command == "encrypt") {
      reference_encrypt(in, out);
    } else if (command == "decrypt") {
      reference_decrypt(in, out);
    }
    out += hint;
  }
  out += bye;
  // The end is noticed only by a read that needs a byte beyond the last: "exit" alone sets eof,
  // "exit\n" does not.
  if (read_past_end != nullptr) {
    *read_past_end = in.stream.eof();
  }
  return {std::move(out), in.errors, in.amount_unreadable ? 1 : 0};
}
