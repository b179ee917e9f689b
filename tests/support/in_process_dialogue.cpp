#include "in_process_dialogue.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <sstream>
#include <vector>

#include "dialogue_texts.h"
#include "main.h"
#include "redirected_console.h"

using namespace dialogue_texts;

in_process_run run_in_process(const std::string& input, std::size_t chunk, std::size_t block_size,
                              std::string_view line_end, bool looks_ahead) {
  redirected_console console(input, chunk, block_size, line_end, looks_ahead);
  const int status = run_dialogue(console.input(), console.output_buffer());
  return {console.output(), console.errors(), status};
}

namespace {

// The whole line's input and the one fact the exit status needs.
struct reference_input {
  std::istringstream stream;
  bool amount_unreadable = false;
};

void read_key(reference_input& in, char& sign, int& amount) {
  in.stream >> sign;
  const bool was_good = in.stream.good();
  in.stream >> amount;
  if (was_good && in.stream.fail() && (amount != 0 || !in.stream.eof())) {
    in.amount_unreadable = true;
  }
}

std::string binary_numeral(long long value) {
  if (value <= 0) {
    return "0";
  }
  std::string digits;
  for (; value > 0; value /= 2) {
    digits.insert(digits.begin(), static_cast<char>('0' + value % 2));
  }
  return digits;
}

void reference_encrypt(reference_input& in, std::ostream& out) {
  out << encrypt_key_prompt;
  char sign = '\0';
  int amount = 0;
  read_key(in, sign, amount);
  out << encrypt_text_prompt;
  in.stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  std::string text;
  std::getline(in.stream, text);
  for (const char byte : text) {
    const long long code = static_cast<signed char>(byte);
    if (sign == '-') {
      out << binary_numeral(code - amount) << ' ';
    } else if (sign == '+') {
      out << binary_numeral(code + amount) << ' ';
    } else {
      out << invalid_key;
      break;
    }
  }
  out << line_end;
}

unsigned char low_byte_of_numeral(const std::string& word) {
  unsigned value = 0;
  for (const char digit : word) {
    value = value * 2 + (digit == '1' ? 1 : 0);
  }
  return static_cast<unsigned char>(value);
}

// The first numeral may stand past line ends; the rest must share its line.
std::vector<unsigned char> numerals_on_one_line(std::istream& in) {
  std::vector<unsigned char> values;
  std::string word;
  if (!(in >> word)) {
    return values;
  }
  values.push_back(low_byte_of_numeral(word));
  for (;;) {
    int next = in.peek();
    while (next != EOF && next != '\n' && std::isspace(next) != 0) {
      in.get();
      next = in.peek();
    }
    if (next == EOF || next == '\n' || !(in >> word)) {
      return values;
    }
    values.push_back(low_byte_of_numeral(word));
  }
}

void reference_decrypt(reference_input& in, std::ostream& out) {
  out << decrypt_numerals_prompt;
  const std::vector<unsigned char> values = numerals_on_one_line(in.stream);
  out << decrypt_key_prompt;
  in.stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  char sign = '\0';
  int amount = 0;
  read_key(in, sign, amount);
  const auto undo = static_cast<long long>(sign == '-' ? amount : sign == '+' ? -1LL * amount : 0);
  for (const unsigned char value : values) {
    out << static_cast<char>(static_cast<unsigned char>((value + undo) & 0xFF));
  }
  out << line_end;
}

std::string without_cr_before_lf(const std::string& input) {
  std::string folded;
  folded.reserve(input.size());
  std::size_t taken = 0;
  for (std::size_t cr = input.find("\r\n"); cr != std::string::npos;
       cr = input.find("\r\n", cr + 1)) {
    folded.append(input, taken, cr - taken);
    taken = cr + 1;
  }
  return folded.append(input, taken);
}

}  // namespace

in_process_run reference_dialogue(std::string input, std::string_view line_end_read) {
  if (line_end_read == "\r\n") {
    input = without_cr_before_lf(input);
  }
  reference_input in{std::istringstream(input)};
  std::ostringstream out;
  out << banner;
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
    out << hint;
  }
  out << bye;
  return {out.str(), "", in.amount_unreadable ? 1 : 0};
}
