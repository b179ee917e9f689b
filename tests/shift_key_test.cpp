/*
 * Checks what read_shift_key returns for a console given as a string: the sign, the amount, the
 * fault and whether the key was whole. A table covers keys that are read, amounts that fail and
 * input that runs out, and a second test asks for a key once the input is used up.
 */
#include "shift_key.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "console_input.h"
#include "redirected_console.h"

namespace {

TEST(ShiftKey, TellsWhyItsAmountFailedOrThatInputEnded) {
  const struct {
    const char* input;
    char sign;
    int amount;
    amount_fault fault;
    // False where the input ended first, and fault is then none: "+ -" has ended, while "+ -\n+"
    // goes on after the bare sign and is not_a_number.
    bool whole;
  } cases[] = {
      {"+ 12\n", '+', 12, amount_fault::none, true},
      {"-12", '-', 12, amount_fault::none, true},
      {"+ 0", '+', 0, amount_fault::none, true},
      {"* 3\n", '*', 3, amount_fault::none, true},
      {"+ x", '+', 0, amount_fault::not_a_number, true},
      {"+ -\n+", '+', 0, amount_fault::not_a_number, true},
      {"+ 99999999999", '+', INT_MAX, amount_fault::out_of_range, true},
      {"- -99999999999\n", '-', INT_MIN, amount_fault::out_of_range, true},
      {"+  \n", '+', 0, amount_fault::none, false},  // the end of input
      {"+ -", '+', 0, amount_fault::none, false},
      {" \n", '\0', 0, amount_fault::none, false},
  };
  for (const auto& c : cases) {
    redirected_console console(c.input);
    const shift_key key = read_shift_key();
    EXPECT_EQ(key.sign, c.sign) << c.input;
    EXPECT_EQ(key.amount, c.amount) << c.input;
    EXPECT_EQ(key.fault, c.fault) << c.input;
    EXPECT_EQ(key.whole, c.whole) << c.input;
  }
}

TEST(ShiftKey, AKeyAfterTheEndOfInputIsNoFaultOfIts) {
  redirected_console console("x 12");
  // Takes the whole input, so the key has nothing left to read.
  EXPECT_EQ(short_input_string_line(), "x 12");
  const shift_key key = read_shift_key();
  EXPECT_EQ(key.fault, amount_fault::none);
  EXPECT_FALSE(key.whole);
}

}  // namespace
