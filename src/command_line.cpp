/*
 * Turns the argument list into one command_line value, which also carries a usage fault instead of
 * throwing or printing. The first argument picks the action. For a filter, read_key then checks
 * the key and moves a shared index past it, and whatever is left becomes the file list. A fault in
 * the key travels back as a complete command_line that replaces the half-filled one. The usage and
 * version texts are built once and then handed out by reference or view.
 */
#include "command_line.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

namespace {

constexpr std::string_view program_version = VALDREN_VERSION;

bool is_sign(std::string_view text) {
  return text == "+" || text == "-";
}

// What an amount, an optional sign and one or more decimal digits, reads
// as: whether it is such a number, whether it lies in the int range, and
// its value if so.
struct amount_reading {
  bool is_number = false;
  bool in_range = false;
  int value = 0;
};

// Past the int range in magnitude, standing for every amount outside it,
// so that a number of any count of digits is read without overflow.
constexpr long long past_range = std::numeric_limits<int>::max() + 2LL;

// A second sign inside the amount is accepted here, so a key may carry two: "- -5" ends up as sign
// '-' with amount -5. Text with no digits, or with anything else among them, comes back with
// is_number false.
amount_reading read_amount(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    text.remove_prefix(1);
  }
  amount_reading reading;
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return reading;
  }
  reading.is_number = true;
  // The cap is applied after each digit, so so_far never passes 2147483649 and ten times it still
  // fits a long long. The cap lies two above the int maximum because the int minimum is one
  // further from zero: "-2147483648" is in range, while a capped negative amount, -2147483649, is
  // still below the minimum.
  const long long magnitude =
      std::accumulate(text.begin(), text.end(), 0LL, [](long long so_far, char digit) {
        return std::min(so_far * 10 + (digit - '0'), past_range);
      });
  const long long value = negative ? -magnitude : magnitude;
  reading.in_range =
      value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
  reading.value = reading.in_range ? static_cast<int>(value) : 0;
  return reading;
}

command_line usage_error(usage_fault fault, std::string word) {
  command_line line;
  line.action = program_action::usage_error;
  line.fault = fault;
  line.word = std::move(word);
  return line;
}

// Reads the key from `arguments` at `next`, one argument or a sign alone
// and then the amount, and moves `next` past it; or says why it can't.
std::optional<command_line> read_key(const std::vector<std::string>& arguments, std::size_t& next,
                                     filter_request& filter) {
  // The caller starts next at 1, so next - 1 is the command word, which the fault reports. A next
  // of 0 would index before the first argument.
  if (next == arguments.size()) {
    return usage_error(usage_fault::missing_key, arguments[next - 1]);
  }
  std::string key = arguments[next++];
  // The min keeps an empty key from making substr throw. For "-100" this leaves "100", and for a
  // lone "+" with nothing after it an empty amount, which is then a bad key.
  std::string_view amount = std::string_view(key).substr(std::min<std::size_t>(key.size(), 1));
  if (is_sign(key) && next < arguments.size()) {
    key += ' ' + arguments[next++];
    // amount is a view into key, and the append above may have moved key's bytes, so it must be
    // taken again. The 2 skips the sign and the joining space: "+ 3" leaves "3".
    amount = std::string_view(key).substr(2);
  }
  const amount_reading reading = read_amount(amount);
  // This comes before the range test because a reading that is no number also has in_range false,
  // and would otherwise be reported as out of range. A key such as "3" fails here for want of a
  // sign, even though its amount, cut after the first byte, is empty too.
  if (key.empty() || !is_sign(key.substr(0, 1)) || !reading.is_number) {
    return usage_error(usage_fault::bad_key, key);
  }
  if (!reading.in_range) {
    return usage_error(usage_fault::amount_out_of_range, key);
  }
  filter.sign = key.front();
  filter.amount = reading.value;
  return std::nullopt;
}

// Expects arguments to hold at least the command word, which is why reading starts at index 1.
command_line filter_line(const std::vector<std::string>& arguments, filter_command command) {
  command_line line;
  line.action = program_action::filter;
  line.filter.command = command;
  std::size_t next = 1;
  if (std::optional<command_line> fault = read_key(arguments, next, line.filter)) {
    return *fault;
  }
  // Only one "--" is dropped, so in "encrypt +3 -- --" the second stays as a file name.
  if (next < arguments.size() && arguments[next] == "--") {
    ++next;
  }
  // next is at most arguments.size(), since it moves only past arguments that exist, so the range
  // is valid and may be empty.
  line.filter.files.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());
  if (line.filter.files.empty()) {
    line.filter.files.emplace_back("-");
  }
  return line;
}

}  // namespace

// With no arguments the default command_line is returned, whose action is the dialogue. Help and
// version ignore whatever follows them. The exact options are compared before the test for a
// leading '-', which would otherwise claim them as unknown. An empty first argument counts as an
// unknown command.
command_line parse_command_line(const std::vector<std::string>& arguments) {
  command_line line;
  if (arguments.empty()) {
    return line;
  }
  const std::string& first = arguments.front();
  if (first == "--help" || first == "-h") {
    line.action = program_action::help;
  } else if (first == "--version") {
    line.action = program_action::version;
  } else if (first == "encrypt") {
    return filter_line(arguments, filter_command::encrypt);
  } else if (first == "decrypt") {
    return filter_line(arguments, filter_command::decrypt);
  } else if (first.starts_with('-')) {
    return usage_error(usage_fault::unknown_option, first);
  } else {
    return usage_error(usage_fault::unknown_command, first);
  }
  return line;
}

const std::vector<std::string_view>& usage_lines() {
  static const std::vector<std::string_view> lines = {
      "Usage: valdren",
      "       valdren encrypt KEY [--] [FILE]...",
      "       valdren decrypt KEY [--] [FILE]...",
      "       valdren --help | -h | --version",
      "",
      "With no arguments, valdren holds its dialogue on standard input and output.",
      "",
      "encrypt writes each byte of the FILEs as the binary numeral of its code",
      "shifted by KEY, each numeral followed by a space, and one line end after",
      "the last. decrypt writes the bytes of the numerals in the FILEs, separated",
      "by any white space, with KEY undone, and nothing else.",
      "",
      "KEY is a sign, + or -, and a whole number, in one argument or in two:",
      "+3, -100, + 3, - -5. Every argument after KEY is a FILE, and the FILEs are",
      "read in turn as one stream; a FILE of - is standard input, as is no FILE at",
      "all. One -- right after KEY is skipped, so a first FILE named -- is given",
      "as -- --. valdren expands no wildcards itself: a shell does.",
      "",
      "Examples:",
      "  $ echo abc | valdren encrypt +3",
      "  1100100 1100101 1100110 1101 ",
      "  $ echo abc | valdren encrypt + 3 | valdren decrypt + 3",
      "  abc",
      "",
      "Exit status: 0 when all went well; 1 when a FILE or standard input can't be",
      "read or is the output file, the output can't be written or memory runs out;",
      "2 when the arguments are not understood; 141 when the output pipe closes.",
  };
  return lines;
}

std::string_view version_line() {
  // The returned view points into this string, which is static so that the view outlives the call.
  static const std::string line = "valdren " + std::string(program_version);
  return line;
}
