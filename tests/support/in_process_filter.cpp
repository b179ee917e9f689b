/*
 * Runs a command line in the test process on files and standard input held in memory, and
 * separately works out what it should write. The run gives run_command_line sources whose reads
 * come in chunks and can be made to fail, and gathers its output and what goes to std::cerr. The
 * reference answers help, version and bad arguments itself and leaves an empty command line to
 * reference_dialogue. For a filter it reads the key, joins the sources into one string and then
 * converts that whole. Both sides take the same failing_source, so they must agree on what a
 * failed read leaves behind.
 */
#include "in_process_filter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <utility>

#include "dialogue_texts.h"
#include "main.h"
#include "plain_readings.h"

namespace {

// Hands out `bytes` at most `chunk` at a time, as a pipe may.
std::function<std::ptrdiff_t(char*, std::size_t)> chunked_reader(
    const std::shared_ptr<std::pair<std::string, std::size_t>>& unread, std::size_t chunk) {
  // The reader shares ownership of the bytes and the position, so readers made from one pair carry
  // on from each other.
  return [unread, chunk](char* into, std::size_t room) {
    auto& [bytes, next] = *unread;
    // `next` stays within the size, so the subtraction can't wrap. Once all is handed out the
    // count is 0, and a chunk of 0 would look just the same.
    const std::size_t count = std::min({chunk, room, bytes.size() - next});
    bytes.copy(into, count, next);
    next += count;
    return static_cast<std::ptrdiff_t>(count);
  };
}

// Each call starts a new position, so a file named twice is read in full both times.
platform::opened_file memory_file(std::string bytes, std::size_t chunk) {
  platform::opened_file file;
  file.read = chunked_reader(
      std::make_shared<std::pair<std::string, std::size_t>>(std::move(bytes), std::size_t{0}),
      chunk);
  return file;
}

// `file`, its reads made to fail as `failing` says where it names `name`.
platform::opened_file failing_where_named(platform::opened_file file, const std::string& name,
                                          const failing_source* failing) {
  if (failing == nullptr || failing->name != name || !file.read) {
    return file;
  }
  // Held by pointer so that copies of the reader share one count, and so that the lambda, which is
  // not mutable, can change it.
  const auto left = std::make_shared<std::size_t>(failing->count);
  file.read = [read = std::move(file.read), left, error = failing->error](char* into,
                                                                          std::size_t room) {
    if (*left == 0) {
      errno = error;
      return std::ptrdiff_t{-1};
    }
    // Capping the read at what is left makes the failure fall exactly after `count` bytes: with a
    // count of 3 and reads of 2, the reads give 2, then 1, then -1 with errno set.
    const std::ptrdiff_t got = read(into, std::min(room, *left));
    *left -= static_cast<std::size_t>(std::max<std::ptrdiff_t>(got, 0));
    return got;
  };
  return file;
}

}  // namespace

in_process_run run_command_line_in_process(const std::vector<std::string>& arguments,
                                           const memory_files& files,
                                           const std::string& standard_input, std::size_t chunk,
                                           std::size_t output_size, const failing_source* failing) {
  // One standard input for the whole run: a second "-" finds it ended.
  const auto input =
      std::make_shared<std::pair<std::string, std::size_t>>(standard_input, std::size_t{0});
  filter_sources sources;
  // Holds `files` by reference, which is enough because `sources` lives no longer than this call.
  sources.open_file = [&files, chunk, failing](const std::string& name) {
    const auto found = files.find(name);
    if (found == files.end()) {
      platform::opened_file missing;
      missing.error = ENOENT;
      return missing;
    }
    return failing_where_named(memory_file(found->second, chunk), name, failing);
  };
  sources.open_standard_input = [input, chunk, failing] {
    platform::opened_file file;
    file.read = chunked_reader(input, chunk);
    return failing_where_named(std::move(file), "-", failing);
  };
  sources.standard_input_line_end = "\n";

  std::string written;
  std::stringbuf errors;
  // std::cerr belongs to the whole process, so two of these runs must not overlap. It gets its own
  // buffer back before `errors` goes out of scope.
  std::streambuf* const saved_errors = std::cerr.rdbuf(&errors);
  int status = 0;
  {
    // The inner block ends the buffer's life before `written` is returned and std::cerr is put
    // back, so whatever its destructor still writes is gathered too.
    output_buffer output(
        [&written](const char* bytes, std::size_t count) {
          written.append(bytes, count);
          return static_cast<std::ptrdiff_t>(count);
        },
        output_size);
    status = run_command_line(arguments, sources, output);
  }
  std::cerr.rdbuf(saved_errors);
  // Clears the state the run may have left on the shared streams, which would otherwise carry over
  // into the next run.
  std::cin.clear();
  std::cout.clear();
  std::cerr.clear();
  return {written, errors.str(), status};
}

namespace {

using dialogue_texts::file_error;
using dialogue_texts::line_end;
using dialogue_texts::usage_error;

// At most 20 bytes of `text`, quoted, and "..." where there was more.
std::string quoted_start(const std::string& text) {
  return quoted_plainly(text.substr(0, 20)) + (text.size() > 20 ? "..." : "");
}

std::string shown_name(const std::string& name) {
  // Printable ASCII but for a quote and a backslash, neither empty nor
  // starting or ending with a space.
  static const std::regex plain(R"([!#-\[\]-~]([ !#-\[\]-~]*[!#-\[\]-~])?)");
  return std::regex_match(name, plain) ? name : quoted_start(name);
}

struct reference_key {
  char sign;
  // Wider than the int range it is held to, so that an amount of -2147483648 can have its sign
  // turned.
  long long amount;
};

// The amount's value where it is an optional sign and digits within the
// int range; what went wrong otherwise, as a usage error.
std::optional<in_process_run> read_reference_key(const std::string& key,
                                                 const std::string& amount_text,
                                                 reference_key& read) {
  static const std::regex amount_form("[+-]?[0-9]+");
  // On a fault `read` is left as it was and the usage error is returned; no value returned means
  // the key was read.
  if (key.empty() || (key[0] != '+' && key[0] != '-') ||
      !std::regex_match(amount_text, amount_form)) {
    return in_process_run{
        "",
        usage_error("bad key " + quoted_start(key) + ", not a sign '+' or '-' and a whole number"),
        2};
  }
  const bool negative = amount_text[0] == '-';
  std::string digits = amount_text.substr(amount_text.find_first_of("0123456789"));
  // Drops leading zeros but keeps one digit: "007" becomes "7" and "000" becomes "0". Without
  // this, zeros would count towards the length tested below.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  const long long limit = negative ? 2147483648LL : 2147483647LL;
  // The length is tested first, so std::stoll gets at most ten digits and can't overflow. The
  // limit is one higher for a negative amount: -2147483648 passes and 2147483648 does not.
  if (digits.size() > 10 || std::stoll(digits) > limit) {
    return in_process_run{"", usage_error("key amount out of range in " + quoted_start(key)), 2};
  }
  read = {key[0], negative ? -std::stoll(digits) : std::stoll(digits)};
  return std::nullopt;
}

std::string encrypted(const std::string& stream, const reference_key& key, std::string& errors) {
  // Each byte value's numeral, worked out once, since streams may be long.
  std::array<std::string, 256> numerals;
  std::array<bool, 256> lost_values{};
  const long long undo = key.sign == '-' ? key.amount : -key.amount;
  for (int value = 0; value < 256; ++value) {
    // The code is signed: value 250 is -6, and a key of +3 makes it -3. Undoing the key from 0
    // gives 253, not 250, so that byte is lost; 253 itself shifts to 0 and comes back.
    const long long code = static_cast<signed char>(value);
    const long long shifted = key.sign == '+' ? code + key.amount : code - key.amount;
    numerals[value] = binary_numeral(shifted) + ' ';
    // The numeral 0 decrypts to one byte only.
    lost_values[value] = shifted <= 0 && ((0 + undo) & 0xFF) != value;
  }
  std::string out;
  std::size_t lost = 0;
  for (const char byte : stream) {
    const auto value = static_cast<unsigned char>(byte);
    out += numerals[value];
    lost += lost_values[value] ? 1 : 0;
  }
  // Written for an empty stream too.
  out += line_end;
  if (lost != 0) {
    errors += dialogue_texts::lost_warning(lost == 1 ? "1 byte" : std::to_string(lost) + " bytes");
  }
  return out;
}

std::string decrypted(const std::string& stream, const reference_key& key, std::string& errors) {
  std::string out;
  std::size_t not_numerals = 0;
  std::string first;
  const long long undo = key.sign == '-' ? key.amount : -key.amount;
  // Words are split over the whole stream, line ends included, where the dialogue's numerals must
  // share a line.
  std::size_t start = stream.find_first_not_of(classic_white_space);
  while (start != std::string::npos) {
    const std::size_t end =
        std::min(stream.find_first_of(classic_white_space, start), stream.size());
    const std::string word = stream.substr(start, end - start);
    long long value = 0;
    // Eight digits are all that reach the byte. The inner minimum keeps the subtraction from
    // wrapping for shorter words.
    for (const char digit : word.substr(word.size() - std::min<std::size_t>(8, word.size()))) {
      value = value * 2 + (digit == '1' ? 1 : 0);
    }
    out += static_cast<char>((value + undo) & 0xFF);
    if (word.find_first_not_of("01") != std::string::npos && not_numerals++ == 0) {
      first = word;
    }
    start = stream.find_first_not_of(classic_white_space, end);
  }
  if (not_numerals != 0) {
    errors += dialogue_texts::not_numerals_warning(
        not_numerals == 1 ? "1 word was not a binary numeral (" + quoted_start(first) + ")"
                          : std::to_string(not_numerals) + " words were not binary numerals (" +
                                quoted_start(first) + " the first)");
  }
  return out;
}

// The bytes of the source `name` that a filter takes, `bytes` where it
// doesn't fail; and what it tells where it does.
std::string taken_from(const std::string& name, const std::string& bytes,
                       const failing_source* failing, std::string& errors) {
  // A source that is to fail must hold at least `count` bytes, since the error is told here
  // whatever its length.
  if (failing == nullptr || failing->name != name) {
    return bytes;
  }
  const std::string why = std::strerror(failing->error);
  errors +=
      name == "-" ? "valdren: read error: " + why + line_end : file_error(shown_name(name), why);
  // The bytes read before the failure are still converted, so they stay in the stream.
  return bytes.substr(0, failing->count);
}

in_process_run reference_filter(const std::vector<std::string>& arguments,
                                const memory_files& files, const std::string& standard_input,
                                const failing_source* failing) {
  if (arguments.size() < 2) {
    return {"", usage_error("missing key after " + quoted_plainly(arguments[0])), 2};
  }
  std::size_t next = 2;
  std::string key = arguments[1];
  std::string amount_text = key.empty() ? "" : key.substr(1);
  // A lone sign takes the next argument as its amount: "+" and "3" make the key "+ 3", and the
  // files start at the fourth argument. With nothing after it the amount stays empty and is
  // refused as a bad key.
  if ((key == "+" || key == "-") && arguments.size() > 2) {
    amount_text = arguments[2];
    key += " " + amount_text;
    next = 3;
  }
  reference_key read{};
  // A bad key ends the run before a source is looked at, so a missing file is not told as well.
  if (std::optional<in_process_run> fault = read_reference_key(key, amount_text, read)) {
    return *fault;
  }
  // Skips one "--" only; a second is taken as a file's name.
  if (next < arguments.size() && arguments[next] == "--") {
    ++next;
  }
  std::vector<std::string> names(arguments.begin() + static_cast<std::ptrdiff_t>(next),
                                 arguments.end());
  if (names.empty()) {
    names.emplace_back("-");
  }
  std::string stream;
  std::string errors;
  bool input_taken = false;
  for (const std::string& name : names) {
    if (name == "-") {
      // The first "-" uses standard input up, so a later one adds nothing and does not repeat a
      // read error.
      stream += input_taken ? "" : taken_from(name, standard_input, failing, errors);
      input_taken = true;
    } else if (files.count(name) != 0) {
      stream += taken_from(name, files.at(name), failing, errors);
    } else {
      errors += file_error(shown_name(name), std::strerror(ENOENT));
    }
  }
  // Taken before the conversion, which adds its warnings to the same string: a missing file or
  // failed read makes the status 1, a warning alone leaves it 0.
  const int status = errors.empty() ? 0 : 1;
  std::string out =
      arguments[0] == "encrypt" ? encrypted(stream, read, errors) : decrypted(stream, read, errors);
  return {out, errors, status};
}

}  // namespace

in_process_run reference_command_line(const std::vector<std::string>& arguments,
                                      const memory_files& files, const std::string& standard_input,
                                      const failing_source* failing) {
  if (arguments.empty()) {
    return reference_dialogue(standard_input);
  }
  const std::string& first = arguments[0];
  if (first == "--help" || first == "-h") {
    return {dialogue_texts::usage, "", 0};
  }
  if (first == "--version") {
    return {dialogue_texts::version, "", 0};
  }
  if (first == "encrypt" || first == "decrypt") {
    return reference_filter(arguments, files, standard_input, failing);
  }
  // An empty first argument does not start with '-', so it is told as an unknown command.
  const char* const what = first.starts_with('-') ? "unknown option " : "unknown command ";
  return {"", usage_error(what + quoted_start(first)), 2};
}
