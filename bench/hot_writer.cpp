// The limit that the benchmark holds valdren's encryption against: only
// the writes. It writes COUNT bytes to standard output from one buffer of
// real numerals that stays in the cache, in writes of the size valdren
// makes, with the pipe enlarged as valdren enlarges its own, so that what
// is left between valdren and it is the work of making the numerals.
//
// Usage: valdren_hot_writer COUNT SAMPLE [WRITE_KIB]
//   COUNT      the bytes to write: those of the valdren output it stands for
//   SAMPLE     a file whose first write's worth (valdren's output) is
//              written over and over
//   WRITE_KIB  the size of each write in KiB: 64 unless given, valdren's
//              through pipes; valdren writes 1024 to a regular file
//
// It is no part of valdren and shares no code with it; the benchmark
// script checks the size of what it wrote.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// valdren's write size through pipes.
constexpr unsigned long long pipe_write_kib = 64;

[[noreturn]] void fail(const char* why) {
  std::fprintf(stderr, "valdren_hot_writer: %s: %s\n", why, std::strerror(errno));
  std::exit(1);
}

std::vector<char> sample_of(const char* path, std::size_t write_size) {
  const int file = open(path, O_RDONLY);
  if (file < 0) {
    fail(path);
  }
  std::vector<char> sample(write_size);
  std::size_t got = 0;
  while (got < sample.size()) {
    const ssize_t read_now = read(file, sample.data() + got, sample.size() - got);
    if (read_now <= 0) {
      errno = read_now == 0 ? EINVAL : errno;
      fail("the sample is shorter than a write");
    }
    got += static_cast<std::size_t>(read_now);
  }
  close(file);
  return sample;
}

void write_all(const char* bytes, std::size_t count) {
  while (count != 0) {
    const ssize_t wrote = write(STDOUT_FILENO, bytes, count);
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote <= 0) {
      fail("write error");
    }
    bytes += wrote;
    count -= static_cast<std::size_t>(wrote);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: valdren_hot_writer COUNT SAMPLE [WRITE_KIB]\n");
    return 2;
  }
  unsigned long long left = std::strtoull(argv[1], nullptr, 10);
  const std::size_t write_size = static_cast<std::size_t>(
      (argc == 4 ? std::strtoull(argv[3], nullptr, 10) : pipe_write_kib) << 10);
  if (write_size == 0) {
    std::fprintf(stderr, "valdren_hot_writer: WRITE_KIB must be a positive number\n");
    return 2;
  }
  const std::vector<char> sample = sample_of(argv[2], write_size);
#ifdef F_SETPIPE_SZ
  // As valdren does: nothing happens where standard output is no pipe.
  fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
#endif
  while (left != 0) {
    const std::size_t now = left < write_size ? static_cast<std::size_t>(left) : write_size;
    write_all(sample.data(), now);
    left -= now;
  }
  return 0;
}
