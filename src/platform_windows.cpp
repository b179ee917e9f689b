// The operating system as Windows offers it.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "console_text.h"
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

// A console takes and gives at most this many UTF-16 units a call, 16 KiB:
// it hands over a line at a time, and older consoles refuse much more.
constexpr std::size_t console_units = 8192;

void fail_with(DWORD error) {
  errno = errno_of(error);
}

// Reads what was typed as UTF-8. A console hands over whole lines, so the
// second half of a pair that the read cut off has been typed already, and
// is read at once rather than kept for the next read.
std::ptrdiff_t read_console(HANDLE input, char* into, std::size_t room) {
  assert(room >= 6);
  // Room for every unit's bytes, and for a unit more.
  const std::size_t wanted = std::min(console_units, room / utf8_room(1) - 1);
  std::array<char16_t, console_units + 1> units;
  DWORD got = 0;
  // The console writes UTF-16 units, which the array holds as char16_t.
  if (ReadConsoleW(input, units.data(), static_cast<DWORD>(wanted), &got, nullptr) == 0) {
    fail_with(GetLastError());
    return -1;
  }
  if (got != 0 && opens_utf16_pair(units[got - 1])) {
    DWORD second = 0;
    if (ReadConsoleW(input, units.data() + got, 1, &second, nullptr) == 0) {
      fail_with(GetLastError());
      return -1;
    }
    got += second;
  }
  assert(utf8_room(got) <= room);
  const std::size_t size = utf8_of_utf16({units.data(), got}, into);
  // A console has no end of input of its own; its user types a Ctrl-Z line.
  return ends_console_input({into, size}) ? 0 : static_cast<std::ptrdiff_t>(size);
}

std::ptrdiff_t read_file(HANDLE input, char* into, std::size_t room) {
  // ReadFile counts in a DWORD.
  const std::size_t most = std::size_t{1} << 30;
  DWORD got = 0;
  if (ReadFile(input, into, static_cast<DWORD>(std::min(room, most)), &got, nullptr) == 0) {
    const DWORD error = GetLastError();
    // A pipe whose writer has gone has simply ended.
    if (error == ERROR_BROKEN_PIPE) {
      return 0;
    }
    fail_with(error);
    return -1;
  }
  return static_cast<std::ptrdiff_t>(got);
}

}  // namespace

std::ptrdiff_t read_standard_input(char* into, std::size_t room) {
  const HANDLE input = standard_handle(STD_INPUT_HANDLE);
  if (input == nullptr) {
    errno = EBADF;
    return -1;
  }
  return is_console(input) ? read_console(input, into, room) : read_file(input, into, room);
}

namespace {

// The C runtime's _write, once a pipe's reader has gone in the middle of a
// write, may report EINVAL and lose the system's reason; the system's own
// call keeps it.
std::ptrdiff_t write_file(const char* bytes, std::size_t count) {
  const HANDLE output = standard_handle(STD_OUTPUT_HANDLE);
  if (output == nullptr) {
    errno = EBADF;
    return -1;
  }
  // WriteFile counts in a DWORD.
  const std::size_t most = std::size_t{1} << 30;
  DWORD wrote = 0;
  if (WriteFile(output, bytes, static_cast<DWORD>(std::min(count, most)), &wrote, nullptr) == 0) {
    fail_with(GetLastError());
    return -1;
  }
  return static_cast<std::ptrdiff_t>(wrote);
}

bool write_console_units(HANDLE output, std::u16string_view units) {
  while (!units.empty()) {
    DWORD wrote = 0;
    if (WriteConsoleW(output, units.data(), static_cast<DWORD>(units.size()), &wrote, nullptr) ==
        0) {
      fail_with(GetLastError());
      return false;
    }
    if (wrote == 0) {
      errno = EIO;
      return false;
    }
    units.remove_prefix(std::min<std::size_t>(wrote, units.size()));
  }
  return true;
}

// Writes UTF-8 to a console through its UTF-16 call, holding the start of
// a character that a write cuts short until the next write brings the rest.
// The program's output ends with a line end, so nothing stays held.
struct console_writer {
  HANDLE output;
  std::array<char, 3> held{};
  std::size_t held_count = 0;

  std::ptrdiff_t operator()(const char* bytes, std::size_t count) {
    const std::size_t taken = std::min(count, console_units - held.size());
    std::array<char, console_units> joined;
    std::copy_n(held.data(), held_count, joined.data());
    std::copy_n(bytes, taken, joined.data() + held_count);
    const std::string_view text(joined.data(), held_count + taken);
    std::array<char16_t, console_units> units;
    const utf16_written written = utf16_of_utf8(text, units.data());
    if (!write_console_units(output, {units.data(), written.units})) {
      return -1;
    }
    held_count = text.size() - written.bytes_taken;
    assert(held_count <= held.size());
    std::copy_n(text.data() + written.bytes_taken, held_count, held.data());
    return static_cast<std::ptrdiff_t>(taken);
  }
};

}  // namespace

output_writer standard_output_writer() {
  const HANDLE output = standard_handle(STD_OUTPUT_HANDLE);
  if (is_console(output)) {
    return console_writer{output};
  }
  return write_file;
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
