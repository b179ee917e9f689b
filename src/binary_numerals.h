// Conversions between an int and its binary numeral.
#ifndef VALDREN_BINARY_NUMERALS_H_
#define VALDREN_BINARY_NUMERALS_H_

#include <string>

// The binary numeral of `value`, held as an int whose decimal digits are its
// binary digits: 65 gives 1000001. Values of 0 or less give 0. An int holds
// ten such digits, so for values above 1023 only the low ten binary digits
// are kept.
int Decimal_to_Binary(int value);

// The value of a numeral typed as binary digits, most significant first.
// Any byte other than '1' counts as a zero digit. A value past the int range
// keeps its low 32 bits, which is all that decryption needs.
int Binary_to_Decimal(std::string digits);

#endif  // VALDREN_BINARY_NUMERALS_H_
