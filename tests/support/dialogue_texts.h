// The program's own texts, byte for byte, as the tests expect to see them.
#ifndef VALDREN_TESTS_SUPPORT_DIALOGUE_TEXTS_H_
#define VALDREN_TESTS_SUPPORT_DIALOGUE_TEXTS_H_

#include <initializer_list>
#include <string>

namespace dialogue_texts {

// What ends each line the program writes: the build says which platform's.
const std::string line_end = VALDREN_LINE_END_IS_CRLF ? "\r\n" : "\n";

// Built at run time from line_end, which must stay above it: constants in one including file are
// set up in the order they stand.
const std::string banner = "Welcome to Valdren." + line_end +
                           "Due to voice recognition reasons, this product cannot use Chinese." +
                           line_end + "So, may I ask if you need to encrypt or decrypt?" + line_end;
const std::string hint = "You can type 'encrypt' or 'decrypt' or 'exit'" + line_end;
const std::string bye = "Bye~" + line_end;

// The prompts carry no line end, so in captured output the next text follows on the same line.
const std::string encrypt_key_prompt =
    "Please enter the encryption key (type '-' or '+' followed by space and the number): ";
const std::string encrypt_text_prompt = "Please enter the encrypted text word: ";
// The two stand side by side because what is typed between them is input and not part of the
// output.
const std::string encrypt_prompts = encrypt_key_prompt + encrypt_text_prompt;
// The dialogue's reference puts this on standard output among the numerals, not on standard error,
// so it has no "valdren: " before it.
const std::string invalid_key = "Invalid encryption key. Please use '+' or '-'." + line_end;

// Ends at the colon with no space after it, unlike the key prompts. The texts are compared byte
// for byte, so the difference counts.
const std::string decrypt_numerals_prompt =
    "Please enter the encrypted binary numbers separated by spaces:";
const std::string decrypt_key_prompt =
    "Please enter the decrypt key (type '-' or '+' followed by space and the number): ";
const std::string decrypt_prompts = decrypt_numerals_prompt + decrypt_key_prompt;

// Told where the amount's text is no number at all; a number too large for an int gets the text
// below instead.
const std::string not_a_number_error = "valdren: key amount: not a number" + line_end;
const std::string out_of_range_error = "valdren: key amount: out of range" + line_end;

// Adds the prefix and the line end, so callers pass only the words between them.
inline std::string warning(const std::string& text) {
  return "valdren: warning: " + text + line_end;
}
// `count` brings its noun with it, "1 byte" or "3 bytes". The 128 comes from the lowest code of a
// signed byte: -128 + 128 is 0, so from that amount on no code falls below 0.
inline std::string lost_warning(const std::string& count) {
  return warning(count + " won't decrypt back, shifted below 0; a '+' amount of 128 or more " +
                 "keeps every byte");
}
// `quoted` goes in as it is: the caller does the quoting and adds "..." where the text was cut.
inline std::string ignored_warning(const std::string& quoted) {
  return warning("ignored " + quoted +
                 " after the key's amount; the text was read from the next line");
}
// The caller words the count and the first such word, because one word and several need different
// sentences.
inline std::string not_numerals_warning(const std::string& count_and_first) {
  return warning(count_and_first + "; each byte other than 1 counted as 0");
}
inline std::string sign_warning(const std::string& quoted_sign) {
  return warning("the key's sign " + quoted_sign +
                 " is neither '+' nor '-'; the bytes were written unshifted");
}
// For a key cut off by the end of input, which has no sign or no amount to report.
const std::string input_ended_warning =
    warning("input ended before the key; the bytes were written unshifted");

// What the program writes when its arguments ask for a filter, usage or
// its version.

inline std::string lines(std::initializer_list<const char*> texts) {
  std::string joined;
  for (const char* text : texts) {
    // An empty text gives a bare line end, which is how the usage gets its blank lines.
    joined += text + line_end;
  }
  return joined;
}

// The example's numerals follow from the key: 'a' is 97, and 97 + 3 is 100, or 1100100. The
// fourth, 1101, is the line feed that echo adds, 10 + 3. The space after it belongs to the text,
// since a space follows each numeral.
const std::string usage = lines({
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
});

// The version that CMakeLists.txt's project() names.
const std::string version = std::string("valdren ") + VALDREN_VERSION + line_end;

// `what` is put in unquoted, so a caller that names an argument quotes it first.
inline std::string usage_error(const std::string& what) {
  return "valdren: " + what + "; try 'valdren --help'" + line_end;
}
// `name` must already be in the form the program shows, quoted where it needs to be.
inline std::string file_error(const std::string& name, const std::string& why) {
  return "valdren: " + name + ": " + why + line_end;
}
const std::string input_is_output = "input file is output file";

}  // namespace dialogue_texts

#endif  // VALDREN_TESTS_SUPPORT_DIALOGUE_TEXTS_H_
