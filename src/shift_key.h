// The shift key that each command asks for: a sign and an amount, read
// with the console reads, and what went wrong in reading them.
#ifndef VALDREN_SHIFT_KEY_H_
#define VALDREN_SHIFT_KEY_H_

// Why a key amount couldn't be read. Such an amount fails the input, which
// ends the dialogue, and the program's exit status then says so.
enum class amount_fault { none, not_a_number, out_of_range };

struct shift_key {
  char sign;
  int amount;
  amount_fault fault;
  // False when input ended before the sign or the amount: the missing part
  // is then '\0' or 0.
  bool whole;
};

// What the key `sign`, '+' or '-', and `amount` adds to a byte's code,
// wider than int so that no amount overflows it.
long long shift_of(char sign, int amount);

// What to add to a byte, modulo 256, to undo the key `sign`, '+' or '-',
// and `amount`.
unsigned char undoing_shift_of(char sign, int amount);

// Reads a key's sign with short_input_char and its amount with
// short_input_int. An amount that runs into the end of input is just the end
// of input, unless its digits were too many, and a read that fails because
// input had already ended or failed is no fault of the amount.
shift_key read_shift_key();

#endif  // VALDREN_SHIFT_KEY_H_
