// The POSIX platform room where the program's runs can't reach it: a read
// or a write that a signal interrupts, a program started without even its
// name, and pages mapped until they fill what a 32-bit address space holds.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform.h"

namespace {

volatile std::sig_atomic_t signals_caught = 0;

void count_signal(int) {
  signals_caught = signals_caught + 1;
}

// Counts SIGUSR1 from zero with a handler installed without SA_RESTART, and
// returns the action it replaced.
struct sigaction count_sigusr1_without_restart() {
  struct sigaction counting {};
  counting.sa_handler = count_signal;
  sigemptyset(&counting.sa_mask);
  struct sigaction saved_action {};
  sigaction(SIGUSR1, &counting, &saved_action);
  signals_caught = 0;
  return saved_action;
}

// A handler installed without SA_RESTART makes the signal fail a read that
// is waiting with EINTR; the read must wait again for the bytes that follow.
TEST(PlatformPosix, ReadInterruptedByASignalIsTriedAgain) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int saved_input = dup(STDIN_FILENO);
  dup2(ends[0], STDIN_FILENO);
  const struct sigaction saved_action = count_sigusr1_without_restart();

  const pthread_t reader = pthread_self();
  std::thread writer([&] {
    using namespace std::chrono_literals;
    std::this_thread::sleep_for(200ms);  // the read is waiting by now
    pthread_kill(reader, SIGUSR1);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(write(ends[1], "abc", 3), 3);
  });
  char bytes[8];
  const std::ptrdiff_t got = platform::read_standard_input(bytes, sizeof bytes);
  writer.join();

  sigaction(SIGUSR1, &saved_action, nullptr);
  dup2(saved_input, STDIN_FILENO);
  for (const int fd : {saved_input, ends[0], ends[1]}) {
    close(fd);
  }
  EXPECT_EQ(signals_caught, 1);
  ASSERT_EQ(got, 3);
  EXPECT_EQ(std::string(bytes, 3), "abc");
}

// The same for a write that waits for room in a full pipe: it must wait
// again, and then write every byte, once.
TEST(PlatformPosix, WriteInterruptedByASignalIsTriedAgain) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int flags = fcntl(ends[1], F_GETFL);
  fcntl(ends[1], F_SETFL, flags | O_NONBLOCK);
  const std::string filler(4096, 'f');
  std::size_t held = 0;
  for (ssize_t wrote = 0; wrote >= 0;) {
    wrote = write(ends[1], filler.data(), filler.size());
    held += wrote > 0 ? static_cast<std::size_t>(wrote) : 0;
  }
  fcntl(ends[1], F_SETFL, flags);
  const int saved_output = dup(STDOUT_FILENO);
  dup2(ends[1], STDOUT_FILENO);
  const struct sigaction saved_action = count_sigusr1_without_restart();

  const std::string bytes(1000, 'b');
  std::string drained;
  const pthread_t writer = pthread_self();
  std::thread reader([&] {
    using namespace std::chrono_literals;
    std::this_thread::sleep_for(200ms);  // the write is waiting by now
    pthread_kill(writer, SIGUSR1);
    std::this_thread::sleep_for(200ms);
    char piece[4096];
    while (drained.size() < held + bytes.size()) {
      const ssize_t got = read(ends[0], piece, sizeof piece);
      if (got <= 0) {
        break;
      }
      drained.append(piece, static_cast<std::size_t>(got));
    }
  });
  const std::ptrdiff_t wrote = platform::standard_output_writer()(bytes.data(), bytes.size());
  // The reader sees the pipe's end once no copy of its writing end is left.
  dup2(saved_output, STDOUT_FILENO);
  close(ends[1]);
  reader.join();

  sigaction(SIGUSR1, &saved_action, nullptr);
  close(saved_output);
  close(ends[0]);
  EXPECT_EQ(signals_caught, 1);
  EXPECT_EQ(wrote, static_cast<std::ptrdiff_t>(bytes.size()));
  EXPECT_EQ(drained, std::string(held, 'f') + bytes);
}

// A program may be started with no arguments at all, not even its name
// (execve with an empty argv).
TEST(PlatformPosix, ArgumentsAreThoseAfterTheProgramsNameIfAny) {
  char name[] = "valdren";
  char command[] = "encrypt";
  char* argv[] = {name, command, nullptr};
  EXPECT_EQ(platform::program_arguments(2, argv), std::vector<std::string>{"encrypt"});
  EXPECT_EQ(platform::program_arguments(1, argv), std::vector<std::string>{});
  char* no_argv[] = {nullptr};
  EXPECT_EQ(platform::program_arguments(0, no_argv), std::vector<std::string>{});
}

// 3 GiB of the byte store's largest blocks, as decrypting 3e9 numerals
// holds, fit in a 32-bit process's 4 GiB, each on a huge page's boundary:
// blocks that each left a hole of their size beside them ran out at half.
TEST(PlatformPosix, HugePageBlocksFillAThirtyTwoBitAddressSpace) {
  constexpr std::size_t blocks = (std::size_t{3} << 30) / platform::huge_page_size;
  std::vector<char*> mapped;
  for (std::size_t i = 0; i < blocks; ++i) {
    char* const pages = platform::allocate_pages(platform::huge_page_size);
    if (pages == nullptr) {
      break;
    }
    mapped.push_back(pages);
  }
  EXPECT_EQ(mapped.size(), blocks);
  for (char* const pages : mapped) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pages) % platform::huge_page_size, 0U);
    platform::release_pages(pages, platform::huge_page_size);
  }
}

}  // namespace
