// The program's own texts, byte for byte, as the tests expect to see them.
#ifndef VALDREN_TESTS_SUPPORT_DIALOGUE_TEXTS_H_
#define VALDREN_TESTS_SUPPORT_DIALOGUE_TEXTS_H_

#include <string>

namespace dialogue_texts {

const std::string banner =
    "Welcome to Valdren.\n"
    "Due to voice recognition reasons, this product cannot use Chinese.\n"
    "So, may I ask if you need to encrypt or decrypt?\n";
const std::string hint = "You can type 'encrypt' or 'decrypt' or 'exit'\n";
const std::string bye = "Bye~\n";

const std::string encrypt_key_prompt =
    "Please enter the encryption key (type '-' or '+' followed by space and the number): ";
const std::string encrypt_text_prompt = "Please enter the encrypted text word: ";
const std::string encrypt_prompts = encrypt_key_prompt + encrypt_text_prompt;
const std::string invalid_key = "Invalid encryption key. Please use '+' or '-'.\n";

const std::string decrypt_numerals_prompt =
    "Please enter the encrypted binary numbers separated by spaces:";
const std::string decrypt_key_prompt =
    "Please enter the decrypt key (type '-' or '+' followed by space and the number): ";
const std::string decrypt_prompts = decrypt_numerals_prompt + decrypt_key_prompt;

}  // namespace dialogue_texts

#endif  // VALDREN_TESTS_SUPPORT_DIALOGUE_TEXTS_H_
