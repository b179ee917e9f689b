// The plain program that the benchmark holds valdren against on dialogues
// of many short commands: what a first version written without care for
// speed would take. It reads the benchmark's dialogues, each command
// "encrypt", "+ K" and a line of text, or "decrypt", a line of numerals
// one space apart and "+ K", and writes what valdren writes for them
// (banner, prompts, results, hint lines, "Bye~"), one write per line, each
// numeral worked out bit by bit.
//
// Usage: valdren_short_commands < DIALOGUE
//
// It understands the benchmark's inputs only, is no part of valdren and
// shares no code with it; the benchmark script checks that it writes what
// valdren does.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* why) {
  std::fprintf(stderr, "valdren_short_commands: %s: %s\n", why, std::strerror(errno));
  std::exit(1);
}

std::string whole_input() {
  std::string input;
  char block[1 << 16];
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, block, sizeof block);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      fail("read error");
    }
    if (got == 0) {
      return input;
    }
    input.append(block, static_cast<std::size_t>(got));
  }
}

void write_line(const std::string& line) {
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t wrote = write(STDOUT_FILENO, line.data() + done, line.size() - done);
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote <= 0) {
      fail("write error");
    }
    done += static_cast<std::size_t>(wrote);
  }
}

// Takes the next line off `rest`, without its line feed.
std::string_view next_line(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  return line;
}

// "+ K" or "- K" as what it adds to a byte's code.
long key_amount(std::string_view line) {
  const long amount = std::strtol(std::string(line.substr(2)).c_str(), nullptr, 10);
  return line[0] == '-' ? -amount : amount;
}

void append_numeral(std::string& line, long code) {
  if (code <= 0) {
    line += '0';
    return;
  }
  int top = 0;
  while ((code >> (top + 1)) != 0) {
    ++top;
  }
  for (int bit = top; bit >= 0; --bit) {
    line += static_cast<char>('0' + ((code >> bit) & 1));
  }
}

void encrypt(std::string_view key, std::string_view text) {
  const long amount = key_amount(key);
  std::string line =
      "Please enter the encryption key (type '-' or '+' followed by space and the number): "
      "Please enter the encrypted text word: ";
  for (const char byte : text) {
    append_numeral(line, static_cast<unsigned char>(byte) + amount);
    line += ' ';
  }
  line += '\n';
  write_line(line);
}

void decrypt(std::string_view numerals, std::string_view key) {
  const long amount = key_amount(key);
  std::string line =
      "Please enter the encrypted binary numbers separated by spaces:"
      "Please enter the decrypt key (type '-' or '+' followed by space and the number): ";
  while (!numerals.empty()) {
    const std::size_t end = numerals.find(' ');
    std::string_view digits = numerals.substr(0, end);
    numerals.remove_prefix(end == std::string_view::npos ? numerals.size() : end + 1);
    // A byte is the numeral's last eight digits.
    if (digits.size() > 8) {
      digits.remove_prefix(digits.size() - 8);
    }
    unsigned value = 0;
    for (const char digit : digits) {
      value = value * 2 + (digit == '1' ? 1 : 0);
    }
    line += static_cast<char>(static_cast<unsigned char>(value - amount));
  }
  line += '\n';
  write_line(line);
}

}  // namespace

int main() {
  const std::string input = whole_input();
  std::string_view rest = input;
  write_line("Welcome to Valdren.\n");
  write_line("Due to voice recognition reasons, this product cannot use Chinese.\n");
  write_line("So, may I ask if you need to encrypt or decrypt?\n");
  while (!rest.empty()) {
    const std::string_view command = next_line(rest);
    const std::string_view second = next_line(rest);
    const std::string_view third = next_line(rest);
    if (command == "encrypt") {
      encrypt(second, third);
    } else {
      decrypt(second, third);
    }
    write_line("You can type 'encrypt' or 'decrypt' or 'exit'\n");
  }
  write_line("Bye~\n");
  return 0;
}
