// The program's own texts, byte for byte, as the tests expect to see them.
#ifndef VALDREN_TESTS_SUPPORT_DIALOGUE_TEXTS_H_
#define VALDREN_TESTS_SUPPORT_DIALOGUE_TEXTS_H_

#include <string>

namespace dialogue_texts {

// What ends each line the program writes: the build says which platform's.
const std::string line_end = VALDREN_LINE_END_IS_CRLF ? "\r\n" : "\n";

const std::string banner = "Welcome to Valdren." + line_end +
                           "Due to voice recognition reasons, this product cannot use Chinese." +
                           line_end + "So, may I ask if you need to encrypt or decrypt?" + line_end;
const std::string hint = "You can type 'encrypt' or 'decrypt' or 'exit'" + line_end;
const std::string bye = "Bye~" + line_end;

const std::string encrypt_key_prompt =
    "Please enter the encryption key (type '-' or '+' followed by space and the number): ";
const std::string encrypt_text_prompt = "Please enter the encrypted text word: ";
const std::string encrypt_prompts = encrypt_key_prompt + encrypt_text_prompt;
const std::string invalid_key = "Invalid encryption key. Please use '+' or '-'." + line_end;

const std::string decrypt_numerals_prompt =
    "Please enter the encrypted binary numbers separated by spaces:";
const std::string decrypt_key_prompt =
    "Please enter the decrypt key (type '-' or '+' followed by space and the number): ";
const std::string decrypt_prompts = decrypt_numerals_prompt + decrypt_key_prompt;

const std::string not_a_number_error = "valdren: key amount: not a number" + line_end;
const std::string out_of_range_error = "valdren: key amount: out of range" + line_end;

inline std::string warning(const std::string& text) {
  return "valdren: warning: " + text + line_end;
}
inline std::string lost_warning(const std::string& count) {
  return warning(count + " won't decrypt back, shifted below 0; a '+' amount of 128 or more " +
                 "keeps every byte");
}
inline std::string ignored_warning(const std::string& quoted) {
  return warning("ignored " + quoted +
                 " after the key's amount; the text was read from the next line");
}
inline std::string not_numerals_warning(const std::string& count_and_first) {
  return warning(count_and_first + "; each byte other than 1 counted as 0");
}
inline std::string sign_warning(const std::string& quoted_sign) {
  return warning("the key's sign " + quoted_sign +
                 " is neither '+' nor '-'; the bytes were written unshifted");
}
const std::string input_ended_warning =
    warning("input ended before the key; the bytes were written unshifted");

}  // namespace dialogue_texts

#endif  // VALDREN_TESTS_SUPPORT_DIALOGUE_TEXTS_H_
