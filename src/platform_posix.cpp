// The operating system as Linux, macOS and the other POSIX systems offer it.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform.h"

namespace platform {

const std::string_view text_line_end = "\n";

void prepare_standard_streams() {
  // A pipe holds 64 KiB unless asked for more. Larger pipes let each read
  // take a whole block and each write leave a whole chunk without waiting
  // for the process at the other end: through pipes, 64 MiB took 2.1x as
  // long to encrypt and 1.16x as long to decrypt without. Where a
  // descriptor is no pipe, or the system knows no such request, nothing
  // changes.
#ifdef F_SETPIPE_SZ
  constexpr int pipe_size = 1 << 20;
  fcntl(STDIN_FILENO, F_SETPIPE_SZ, pipe_size);
  fcntl(STDOUT_FILENO, F_SETPIPE_SZ, pipe_size);
#endif
}

namespace {

std::ptrdiff_t read_descriptor(int descriptor, char* into, std::size_t room) {
  for (;;) {
    const ssize_t got = read(descriptor, into, room);
    if (got >= 0 || errno != EINTR) {
      return static_cast<std::ptrdiff_t>(got);
    }
  }
}

std::ptrdiff_t write_descriptor(int descriptor, const char* bytes, std::size_t count) {
  for (;;) {
    const ssize_t wrote = write(descriptor, bytes, count);
    if (wrote >= 0 || errno != EINTR) {
      return static_cast<std::ptrdiff_t>(wrote);
    }
  }
}

std::ptrdiff_t write_standard_output(const char* bytes, std::size_t count) {
  return write_descriptor(STDOUT_FILENO, bytes, count);
}

std::ptrdiff_t write_standard_error(const char* bytes, std::size_t count) {
  return write_descriptor(STDERR_FILENO, bytes, count);
}

// Whether `descriptor` is the regular file that standard output writes
// to: reading it while writing it would read what was just written. A file
// opened where standard output was closed takes its number, and is no
// output: writing there fails, as it must.
bool is_standard_output(int descriptor) {
  struct stat input {};
  struct stat output {};
  return descriptor != STDOUT_FILENO && fstat(descriptor, &input) == 0 &&
         fstat(STDOUT_FILENO, &output) == 0 && S_ISREG(output.st_mode) &&
         input.st_dev == output.st_dev && input.st_ino == output.st_ino;
}

// Closes the file once the last copy of its reader goes.
struct open_descriptor {
  int number;
  explicit open_descriptor(int opened) : number(opened) {}
  ~open_descriptor() { close(number); }
  open_descriptor(const open_descriptor&) = delete;
  open_descriptor& operator=(const open_descriptor&) = delete;
};

int open_for_reading(const char* path) {
  int flags = O_RDONLY;
#ifdef O_CLOEXEC
  flags |= O_CLOEXEC;
#endif
  for (;;) {
    const int descriptor = open(path, flags);
    if (descriptor >= 0 || errno != EINTR) {
      return descriptor;
    }
  }
}

}  // namespace

std::ptrdiff_t read_standard_input(char* into, std::size_t room) {
  return read_descriptor(STDIN_FILENO, into, room);
}

output_writer standard_output_writer() {
  return write_standard_output;
}

std::vector<std::string> program_arguments(int argc, char** argv) {
  if (argc < 1) {
    return {};
  }
  return {argv + 1, argv + argc};
}

opened_file open_file_for_reading(const std::string& path) {
  opened_file file;
  const int descriptor = open_for_reading(path.c_str());
  if (descriptor < 0) {
    file.error = errno;
    return file;
  }
  const auto held = std::make_shared<const open_descriptor>(descriptor);
  file.read = [held](char* into, std::size_t room) {
    return read_descriptor(held->number, into, room);
  };
  file.is_standard_output = is_standard_output(descriptor);
  return file;
}

bool standard_input_is_standard_output() {
  return is_standard_output(STDIN_FILENO);
}

std::string error_text(int error) {
  return std::strerror(error);
}

std::string_view standard_input_filter_line_end() {
  return "\n";
}

output_writer standard_error_writer() {
  return write_standard_error;
}

std::size_t page_size() {
  return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

bool standard_output_is_regular_file() {
  struct stat output {};
  return fstat(STDOUT_FILENO, &output) == 0 && S_ISREG(output.st_mode);
}

namespace {

char* map_pages(std::size_t size) {
  void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return pages != MAP_FAILED ? static_cast<char*>(pages) : nullptr;
}

bool on_huge_page_boundary(const char* pages) {
  return reinterpret_cast<std::uintptr_t>(pages) % huge_page_size == 0;
}

// The system places a mapping on a page's boundary only, so a huge page's
// worth more is mapped and what lies outside the aligned pages is given
// back at once. That leaves holes beside the pages, which no later mapping
// of their size fits.
char* map_aligned_pages(std::size_t size) {
  char* const mapped = map_pages(size + huge_page_size);
  if (mapped == nullptr) {
    return nullptr;
  }
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::size_t before = (huge_page_size - start % huge_page_size) % huge_page_size;
  if (before != 0) {
    munmap(mapped, before);
  }
  munmap(mapped + before + size, huge_page_size - before);
  return mapped + before;
}

}  // namespace

// Most mappings land on a huge page's boundary as they are: 64-bit Linux
// places large ones there itself, and a mapping placed below one that is
// aligned, as the next one is, is aligned too when its size is a multiple
// of a huge page. Only the others are mapped again with room to align
// them, so that the holes that leaves stay few: mapped that way every
// time, every block left a hole of its own size, and a 32-bit build ran
// out of address space at 2.2e9 numerals, where it now decrypts 4e9.
char* allocate_pages(std::size_t size) {
  char* const mapped = map_pages(size);
  if (size < huge_page_size || mapped == nullptr || on_huge_page_boundary(mapped)) {
    return mapped;
  }
  munmap(mapped, size);
  char* const aligned = map_aligned_pages(size);
  // Where the address space has no room to align them, pages serve as
  // they come: huge pages are only a matter of speed.
  return aligned != nullptr ? aligned : map_pages(size);
}

void release_pages(char* begin, std::size_t size) {
  munmap(begin, size);
}

void advise_huge_pages(void* begin, std::size_t size) {
#ifdef MADV_HUGEPAGE
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  const std::uintptr_t first = (start + huge_page_size - 1) & ~(huge_page_size - 1);
  const std::uintptr_t last = (start + size) & ~(huge_page_size - 1);
  if (first < last) {
    madvise(static_cast<char*>(begin) + (first - start), last - first, MADV_HUGEPAGE);
  }
#else
  static_cast<void>(begin);
  static_cast<void>(size);
#endif
}

}  // namespace platform
