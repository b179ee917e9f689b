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

}  // namespace dialogue_texts

#endif  // VALDREN_TESTS_SUPPORT_DIALOGUE_TEXTS_H_
