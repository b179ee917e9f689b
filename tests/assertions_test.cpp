// What the program's functions take for granted, each broken on purpose:
// the assertion that guards it must end the process. Built only where the
// assertions are on, in the sanitize build.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "byte_blocks.h"
#include "diagnostics.h"
#include "filters.h"
#include "input_buffer.h"
#include "lost_bytes.h"
#include "numeral_scan.h"
#include "numeral_stream.h"
#include "numeral_writer.h"
#include "output_buffer.h"

namespace {

TEST(Assertions, AFilterNeedsASignAndASource) {
  // EXPECT_DEATH runs its statement in a child process, so neither death changes `request` or
  // `output` here.
  output_buffer output([](const char*, std::size_t count) { return std::ptrdiff_t(count); });
  filter_request request;
  request.files = {};
  EXPECT_DEATH(run_filter(request, system_sources(), output), "files.empty");
  // One file satisfies the check on `files`, so the next death can only come from the sign.
  request.files = {"-"};
  request.sign = '*';
  EXPECT_DEATH(run_filter(request, system_sources(), output), "sign");
}

TEST(Assertions, DrainNeedsAVisitThatTakesAByte) {
  byte_blocks blocks;
  blocks.push_back('a');
  // Taking none breaks the lower bound and, below, taking count + 1 the upper; the byte pushed
  // above is still there for the second, as the first drain died in a child process.
  EXPECT_DEATH(blocks.drain([](char*, std::size_t) { return std::size_t{0}; }), "taken >= 1");
  EXPECT_DEATH(blocks.drain([](char*, std::size_t count) { return count + 1; }), "taken >= 1");
}

TEST(Assertions, CommitNeedsItsRoom) {
  byte_blocks blocks;
  const std::size_t room = blocks.room().size();
  EXPECT_DEATH(blocks.commit(room + 1), "count <=");
}

TEST(Assertions, ConsumeNeedsWhatIsUnread) {
  // A source that returns 0 has ended, so nothing is unread and consuming even one byte is too
  // many.
  input_buffer input({[](char*, std::size_t) -> std::ptrdiff_t { return 0; }});
  EXPECT_DEATH(input.consume(1), "count <=");
}

TEST(Assertions, ASinkWritesNoMoreThanItIsGiven) {
  EXPECT_DEATH(
      {
        output_buffer output([](const char*, std::size_t count) -> std::ptrdiff_t {
          return static_cast<std::ptrdiff_t>(count) + 1;
        });
        output.sputn("a", 1);
        output.pubsync();
      },
      "wrote <=");
}

TEST(Assertions, KeysThatShiftHaveASignOfPlusOrMinus) {
  // The pattern is a regular expression, where a bare + would repeat the quote before it.
  EXPECT_DEATH(numeral_writer_for_key('*', 3), "sign == '\\+'");
  EXPECT_DEATH(lost_codes_for_key('*', 3), "sign == '\\+'");
}

TEST(Assertions, ANumeralStreamIsMadeForItsShiftAndFinishedOnce) {
  // Eight spaces put the numeral at index 8, past the seven readable bytes that `scannable`
  // demands, so the stream's own assertion is the one that fails.
  const std::string padded = "        1";
  numeral_stream unmade;
  EXPECT_DEATH(
      decrypt_numerals(unmade, scannable(std::string_view(padded).substr(8), padded.data())),
      "run != nullptr");
  numeral_stream stream = numeral_stream_for_shift(0);
  // Finished in the test's own process, so both deaths below start from a finished stream.
  finish_decrypting(stream);
  EXPECT_DEATH(
      decrypt_numerals(stream, scannable(std::string_view(padded).substr(8), padded.data())),
      "finished");
  EXPECT_DEATH(finish_decrypting(stream), "finished");
}

TEST(Assertions, AWarningQuotesNoMoreThanItShows) {
  EXPECT_DEATH(warn_ignored_after_amount(std::string(quoted_size + 1, 'a'), true), "quoted_size");
}

TEST(Assertions, AScanHasItsReadableBytesBefore) {
  // Index 6 has six bytes before it, one short of `readable_before`.
  const std::string bytes = "       1 1";
  EXPECT_DEATH(scannable(std::string_view(bytes).substr(6), bytes.data()), "too few readable");
}

TEST(Assertions, AScansRoomEndsAfterItBegins) {
  // Index 7 has exactly the seven bytes needed, which leaves only the output range, ending two
  // bytes before it begins, to fail.
  const std::string bytes = "        1 1";
  char out[16];
  EXPECT_DEATH(low_bytes_of_spaced_numerals(
                   scannable(std::string_view(bytes).substr(7), bytes.data()), out + 2, out),
               "out <= out_end");
}

}  // namespace
