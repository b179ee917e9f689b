// The operating system as Windows offers it.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform.h"

namespace platform {

const std::string_view text_line_end = "\r\n";

void prepare_standard_streams() {
  // The C runtime's text mode would turn a decrypted byte 10 into two bytes
  // and end input at a Ctrl-Z in a file; in binary mode every byte is data,
  // and the program reads and writes its line ends itself.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

namespace {

bool input_is_console() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

}  // namespace

long read_standard_input(char* into, std::size_t room) {
  const bool console = input_is_console();
  // A console hands over a line at a time, and older ones refuse reads much
  // larger than that. _read counts in an unsigned int.
  const std::size_t most = console ? std::size_t{16} << 10 : std::size_t{1} << 30;
  const int got = _read(_fileno(stdin), into, static_cast<unsigned>(std::min(room, most)));
  // A console has no end of input of its own; its user types a Ctrl-Z line.
  if (console && got > 0 && ends_console_input({into, static_cast<std::size_t>(got)})) {
    return 0;
  }
  return got;
}

long peek_standard_input(std::uint64_t, char*, std::size_t) {
  // Reading at an offset moves a Windows file's position; the program
  // reads on without looking ahead.
  return -1;
}

long write_standard_output(const char* bytes, std::size_t count) {
  // _write counts in an unsigned int.
  const auto most = static_cast<unsigned>(std::min(count, std::size_t{1} << 30));
  const int wrote = _write(_fileno(stdout), bytes, most);
  // The C runtime says EINVAL for a pipe whose reader has gone; the
  // system's own error, which it keeps beside errno, tells.
  const unsigned long system_error = _doserrno;
  if (wrote < 0 && (system_error == ERROR_NO_DATA || system_error == ERROR_BROKEN_PIPE ||
                    system_error == ERROR_PIPE_NOT_CONNECTED)) {
    errno = EPIPE;
  }
  return wrote;
}

std::size_t page_size() {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  return system.dwPageSize;
}

char* allocate_pages(std::size_t size) {
  return static_cast<char*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

void release_pages(char* begin, std::size_t size) {
  // Windows releases an allocation only whole: its pages are decommitted as
  // they are given back, and the allocation goes once none is committed.
  VirtualFree(begin, size, MEM_DECOMMIT);
  MEMORY_BASIC_INFORMATION region;
  if (VirtualQuery(begin, &region, sizeof region) == 0) {
    return;
  }
  char* const base = static_cast<char*>(region.AllocationBase);
  for (const char* next = base;
       VirtualQuery(next, &region, sizeof region) != 0 && region.AllocationBase == base;
       next += region.RegionSize) {
    if (region.State == MEM_COMMIT) {
      return;
    }
  }
  VirtualFree(base, 0, MEM_RELEASE);
}

void advise_huge_pages(void*, std::size_t) {
  // Large pages on Windows need a privilege that users rarely hold.
}

}  // namespace platform
