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
  // Standard input and output are read and written with the system's own
  // calls, byte for byte. Standard error goes through the C runtime, whose
  // text mode would write each line feed as CR LF: the program writes its
  // line ends itself, so it is set to binary mode.
  _setmode(_fileno(stderr), _O_BINARY);
}

namespace {

// The errno that POSIX gives for the failure `error` that Windows reports,
// so that the messages read the same on every platform.
int errno_of(DWORD error) {
  switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return EPIPE;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

// A handle the process was started without is null; reading or writing it
// fails as a closed descriptor does.
HANDLE standard_handle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

std::ptrdiff_t read_standard_input(char* into, std::size_t room) {
  const HANDLE input = standard_handle(STD_INPUT_HANDLE);
  if (input == nullptr) {
    errno = EBADF;
    return -1;
  }
  const bool console = is_console(input);
  // A console hands over a line at a time, and older ones refuse reads much
  // larger than that. ReadFile counts in a DWORD.
  const std::size_t most = console ? std::size_t{16} << 10 : std::size_t{1} << 30;
  DWORD got = 0;
  if (ReadFile(input, into, static_cast<DWORD>(std::min(room, most)), &got, nullptr) == 0) {
    const DWORD error = GetLastError();
    // A pipe whose writer has gone has simply ended.
    if (error == ERROR_BROKEN_PIPE) {
      return 0;
    }
    errno = errno_of(error);
    return -1;
  }
  // A console has no end of input of its own; its user types a Ctrl-Z line.
  if (console && ends_console_input({into, static_cast<std::size_t>(got)})) {
    return 0;
  }
  return static_cast<std::ptrdiff_t>(got);
}

// The C runtime's _write, once a pipe's reader has gone in the middle of a
// write, may report EINVAL and lose the system's reason; the system's own
// call keeps it.
std::ptrdiff_t write_standard_output(const char* bytes, std::size_t count) {
  const HANDLE output = standard_handle(STD_OUTPUT_HANDLE);
  if (output == nullptr) {
    errno = EBADF;
    return -1;
  }
  // Older consoles refuse writes much larger than a line or two, as they do
  // reads. WriteFile counts in a DWORD.
  const std::size_t most = is_console(output) ? std::size_t{16} << 10 : std::size_t{1} << 30;
  DWORD wrote = 0;
  if (WriteFile(output, bytes, static_cast<DWORD>(std::min(count, most)), &wrote, nullptr) == 0) {
    errno = errno_of(GetLastError());
    return -1;
  }
  return static_cast<std::ptrdiff_t>(wrote);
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
