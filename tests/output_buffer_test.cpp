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

}  // namespace
