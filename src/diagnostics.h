// What the program tells its user on standard error, a line each: the
// errors after which it ends with status 1, and the warnings that a result
// won't come back as it went in, which leave the status as it is.
#ifndef VALDREN_DIAGNOSTICS_H_
#define VALDREN_DIAGNOSTICS_H_

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

// Writes "valdren: " `what` ": " `why` and returns the exit status of a failure.
int report_error(std::string_view what, std::string_view why);

// Says that standard output could not be written, for the errno `error`
// of the write that failed, and returns the exit status of a failure.
int report_write_error(int error);

// Says that memory ran out and returns the exit status of a failure.
int report_out_of_memory();

// Says why the exception `thrown` ended the program's work, in one line,
// and returns the exit status of a failure. A size past what a string or
// a vector can hold is memory running out too, as it is in a 32-bit
// address space; anything else that the standard library throws is a
// fault of the program's own, told as an internal error.
int report_exception(const std::exception_ptr& thrown);

// The exit status after arguments that can't be understood.
inline constexpr int usage_error_status = 2;

// Each tells why the arguments can't be understood, quoting `word` and
// pointing at --help, and returns usage_error_status: the first argument
// is an option or a command that doesn't exist; the command `command` has
// no key after it; the key `key` is not a sign and a whole number, or its
// amount lies outside the int range.
int report_unknown_option(std::string_view word);
int report_unknown_command(std::string_view word);
int report_missing_key(std::string_view command);
int report_bad_key(std::string_view key);
int report_key_amount_out_of_range(std::string_view key);

// Writes "valdren: " `name` ": " `why` about the file named `name`, which
// is shown bare where it is printable ASCII without quotes or backslashes,
// and quoted otherwise; returns the exit status of a failure.
int report_file_error(std::string_view name, std::string_view why);

// A warning quotes at most this many bytes of a text.
inline constexpr std::size_t quoted_size = 20;

// Encryption wrote `count` bytes as 0, which decrypts to another byte.
void warn_bytes_lost(std::uint64_t count);

// The key line held more after its amount: `shown` from its first byte
// that is not white space, at most quoted_size bytes, and `cut_short` when
// more than white space followed them.
void warn_ignored_after_amount(std::string_view shown, bool cut_short);

// Decryption met `count` words with bytes other than 0 and 1: `first` is
// the start of the first of them, of which a warning shows quoted_size
// bytes, and tells whether it went on.
void warn_not_numerals(std::uint64_t count, std::string_view first);

// Decryption wrote its bytes unshifted: the key's sign was `sign`, neither
// '+' nor '-'.
void warn_sign_neither_plus_nor_minus(char sign);

// Decryption wrote its bytes unshifted: input ended before a whole key.
void warn_input_ended_before_key();

#endif  // VALDREN_DIAGNOSTICS_H_
