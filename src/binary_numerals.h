// Conversions between an int and its binary numeral.
#ifndef VALDREN_BINARY_NUMERALS_H_
#define VALDREN_BINARY_NUMERALS_H_

#include <string>

#include "vector_units.h"

// The binary numeral of `value`, held as an int whose decimal digits are its
// binary digits: 65 gives 1000001. Values of 0 or less give 0. An int holds
// ten such digits, so for values above 1023 only the low ten binary digits
// are kept.
int Decimal_to_Binary(int value);

// The value of a numeral typed as binary digits, most significant first.
// Any byte other than '1' counts as a zero digit. A value past the int range
// keeps its low 32 bits, which is all that decryption needs.
int Binary_to_Decimal(std::string digits);

// Where a scan of numerals in memory stopped, and where its bytes end.
struct numeral_scan {
  const char* stop;
  char* out;
};

// Converts numerals that lie in [`begin`, `end`) as encryption writes them,
// each after a single space, on the vector unit `unit`, which this CPU
// has: from `begin`, a space, writes the low eight bits of each one's value
// at `out`, up to `out_end`, and stops at the space before the first it
// leaves. It takes the numerals of 1 to 15 binary digits whose ending space
// lies in a block of sixteen bytes, counted from the byte after `begin`,
// that has thirty-two bytes from its start to `end` and sixteen bytes of
// room for its output, up to the first byte that is neither a space nor a
// binary digit. The caller takes what it leaves as words. The seven bytes
// before `begin` must be readable too; what they hold doesn't matter. The
// bytes from the returned `out` to `out_end` may have changed.
numeral_scan low_bytes_of_spaced_numerals(const char* begin, const char* end, char* out,
                                          const char* out_end, vector_unit unit);

#endif  // VALDREN_BINARY_NUMERALS_H_
