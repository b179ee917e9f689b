// The bytes that encryption writes as the numeral 0 though they won't
// decrypt back: those whose code the key shifts below 0 by a difference
// that 256 doesn't divide. Decryption turns 0 into the one byte whose code
// the key shifts to exactly 0, so the others are lost, and the user is told
// how many.
#ifndef VALDREN_LOST_BYTES_H_
#define VALDREN_LOST_BYTES_H_

#include <cstdint>
#include <string_view>

// Under one key the lost codes are those below a limit, but for one.
struct lost_codes {
  int below;   // -128 to 128: no code, or every code
  int except;  // a code, -128 to 127, that counts only if it is below too
};

// The lost codes under the key `sign`, '+' or '-', and `amount`.
lost_codes lost_codes_for_key(char sign, int amount);

// Whether the code `code`, -128 to 127, is lost.
inline bool is_lost(int code, const lost_codes& lost) {
  return code < lost.below && code != lost.except;
}

// How many bytes of `text` have lost codes, each byte's code being its
// value as a signed 8-bit number.
std::uint64_t count_lost_bytes(std::string_view text, const lost_codes& lost);

#endif  // VALDREN_LOST_BYTES_H_
