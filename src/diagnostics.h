// What the program tells its user on standard error, a line each: the
// errors after which it ends with status 1, and the warnings that a result
// won't come back as it went in, which leave the status as it is.
#ifndef VALDREN_DIAGNOSTICS_H_
#define VALDREN_DIAGNOSTICS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "console_input.h"
#include "shift_key.h"

// Writes "valdren: " `what` ": " `why` and returns the exit status of a failure.
int report_error(std::string_view what, std::string_view why);

// Says that memory ran out and returns the exit status of a failure.
int report_out_of_memory();

// Says why a key amount couldn't be read, if `fault` says it couldn't.
void report_amount_fault(amount_fault fault);

// `shown` in double quotes, each byte outside printable ASCII, each quote
// and each backslash escaped, and "..." after it where `cut_short` says
// that more followed.
std::string quoted(std::string_view shown, bool cut_short);

// Encryption wrote `count` bytes as 0, which decrypts to another byte.
void warn_bytes_lost(std::uint64_t count);

// The key line held `dropped` after the amount.
void warn_ignored_after_amount(const dropped_text& dropped);

// Decryption met `count` words with bytes other than 0 and 1, `first` the
// first of them, which shows as much of it as of a dropped text.
void warn_not_numerals(std::uint64_t count, std::string_view first);

// Decryption wrote its bytes unshifted, since the key had no usable sign.
void warn_written_unshifted(const shift_key& key);

#endif  // VALDREN_DIAGNOSTICS_H_
