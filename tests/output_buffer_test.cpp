#include "output_buffer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A sink that takes at most most bytes a write, as a pipe may, and records
// each write.
struct recording_sink {
  std::string written;
  std::vector<std::size_t> writes;
  std::size_t most = 1 << 30;
  int fail_at_write = -1;  // which write fails, with EPIPE

  output_sink sink() {
    return [this](const char* bytes, std::size_t count) -> std::ptrdiff_t {
      if (static_cast<int>(writes.size()) == fail_at_write) {
        errno = EPIPE;
        return -1;
      }
      const std::size_t taken = std::min(count, most);
      writes.push_back(taken);
      written.append(bytes, taken);
      return static_cast<std::ptrdiff_t>(taken);
    };
  }
};

TEST(OutputBuffer, GathersSmallWritesAndHandsLargeOnesOnWhole) {
  recording_sink to;
  {
    output_buffer buffer(to.sink(), 8);
    std::ostream out(&buffer);
    out << "ab" << 'c' << "defgh";  // fills the buffer: one write
    out.write("0123456789", 10);    // as large as the buffer: goes out whole
    out << "xy" << std::flush;
    EXPECT_TRUE(out.good());
  }
  EXPECT_EQ(to.written, "abcdefgh0123456789xy");
  EXPECT_EQ(to.writes, (std::vector<std::size_t>{8, 10, 2}));
}

TEST(OutputBuffer, WritesWhatASinkTakesOnlyInPartsWhole) {
  recording_sink to;
  to.most = 3;
  output_buffer buffer(to.sink(), 4);
  std::ostream out(&buffer);
  out << "a long line of output" << std::flush;
  EXPECT_TRUE(out.good());
  EXPECT_EQ(to.written, "a long line of output");
}

TEST(OutputBuffer, AFailedWriteFailsTheStreamAndKeepsItsReason) {
  recording_sink to;
  to.fail_at_write = 1;
  output_buffer buffer(to.sink(), 4);
  std::ostream out(&buffer);
  out << "abcd"
      << "efgh" << std::flush;
  EXPECT_FALSE(out.good());
  EXPECT_EQ(buffer.write_error(), EPIPE);
  out.clear();
  out << "more" << std::flush;  // a sink that failed is not asked again
  EXPECT_FALSE(out.good());
  EXPECT_EQ(to.written, "abcd");
  EXPECT_EQ(to.writes.size(), 1u);
}

// A sink that takes nothing, or fails without saying why, would otherwise
// be asked again forever, or leave no reason to tell.
TEST(OutputBuffer, ASinkThatTakesNothingOrGivesNoReasonFailsWithEIO) {
  for (const std::ptrdiff_t returned : {0, -1}) {
    output_buffer buffer(
        [returned](const char*, std::size_t) {
          errno = 0;
          return returned;
        },
        4);
    std::ostream out(&buffer);
    out << "abcdef" << std::flush;
    EXPECT_FALSE(out.good());
    EXPECT_EQ(buffer.write_error(), EIO);
  }
}

// Bytes put one at a time go through overflow when the buffer is full, as
// a standard library's own inserters may send them.
TEST(OutputBuffer, BytesPutOneAtATimeLeaveAsTheBufferFills) {
  recording_sink to;
  {
    output_buffer buffer(to.sink(), 4);
    std::ostream out(&buffer);
    for (const char byte : std::string("abcdefghij")) {
      out.put(byte);
    }
    EXPECT_TRUE(out.good());
    EXPECT_EQ(to.written, "abcdefgh");  // the last two wait in the buffer
  }
  EXPECT_EQ(to.written, "abcdefghij");
  EXPECT_EQ(to.writes, (std::vector<std::size_t>{4, 4, 2}));
}

// Whichever way the bytes come, the write that makes room for them fails
// the stream, with its reason, and nothing of them leaves.
TEST(OutputBuffer, AWriteThatMakesRoomAndFailsFailsTheStream) {
  const std::vector<void (*)(std::ostream&)> writes_past_the_buffer = {
      [](std::ostream& out) { out.put('e'); },         // one byte, into a full buffer
      [](std::ostream& out) { out.write("ef", 2); },   // fewer than a buffer
      [](std::ostream& out) { out.write("efgh", 4); }  // a buffer or more, out whole
  };
  for (const auto write_past_the_buffer : writes_past_the_buffer) {
    recording_sink to;
    to.fail_at_write = 0;
    output_buffer buffer(to.sink(), 4);
    std::ostream out(&buffer);
    out.write("abc", 3);
    out.put('d');
    EXPECT_TRUE(out.good());
    write_past_the_buffer(out);
    EXPECT_FALSE(out.good());
    EXPECT_EQ(buffer.write_error(), EPIPE);
    EXPECT_EQ(to.written, "");
  }
}

}  // namespace
