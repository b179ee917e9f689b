// The operating system as Windows offers it.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// Needs windows.h before it.
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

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
  static constexpr struct {
    DWORD windows;
    int posix;
  } errnos[] = {
      {ERROR_FILE_NOT_FOUND, ENOENT},
      {ERROR_PATH_NOT_FOUND, ENOENT},
      // A name that no file can have, such as a wildcard that no shell
      // expanded: there is no such file, as POSIX would say.
      {ERROR_INVALID_NAME, ENOENT},
      {ERROR_ACCESS_DENIED, EACCES},
      // Another program holds the file and lets no one read it.
      {ERROR_SHARING_VIOLATION, EACCES},
      // "The directory name is invalid": a name that is no folder's where
      // a folder's was wanted. A folder opened as a file is told apart
      // below, as Windows tells it only as access denied.
      {ERROR_DIRECTORY, ENOTDIR},
      {ERROR_BROKEN_PIPE, EPIPE},
      {ERROR_NO_DATA, EPIPE},
      {ERROR_PIPE_NOT_CONNECTED, EPIPE},
      {ERROR_INVALID_HANDLE, EBADF},
      {ERROR_DISK_FULL, ENOSPC},
      {ERROR_HANDLE_DISK_FULL, ENOSPC},
      {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
      {ERROR_OUTOFMEMORY, ENOMEM},
  };
  for (const auto& pair : errnos) {
    // A lookup in a table reads plainest as this loop.
    // cppcheck-suppress useStlAlgorithm
    if (pair.windows == error) {
      return pair.posix;
    }
  }
  return EIO;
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
    // A pipe whose writer has gone has simply ended, and so has a file
    // whose end a read is past.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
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
std::ptrdiff_t write_file(HANDLE output, const char* bytes, std::size_t count) {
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

// The writer of the standard stream `which`, standard output or standard
// error: a console's, or the plain writes of a file or a pipe.
output_writer standard_writer(DWORD which) {
  const HANDLE output = standard_handle(which);
  if (is_console(output)) {
    return console_writer{output};
  }
  return [which](const char* bytes, std::size_t count) {
    return write_file(standard_handle(which), bytes, count);
  };
}

}  // namespace

output_writer standard_output_writer() {
  return standard_writer(STD_OUTPUT_HANDLE);
}

output_writer standard_error_writer() {
  return standard_writer(STD_ERROR_HANDLE);
}

std::size_t page_size() {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  return system.dwPageSize;
}

bool standard_output_is_regular_file() {
  const HANDLE output = standard_handle(STD_OUTPUT_HANDLE);
  return output != nullptr && GetFileType(output) == FILE_TYPE_DISK;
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

namespace {

// What LocalAlloc handed out, such as the arguments CommandLineToArgvW splits.
struct local_memory_freer {
  void operator()(void* memory) const { LocalFree(memory); }
};

std::string utf8_of_wide(const wchar_t* text) {
  const std::wstring_view units(text);
  return utf8_text_of_utf16(std::u16string(units.begin(), units.end()));
}

std::wstring wide_of_utf8(const std::string& text) {
  const std::u16string units = utf16_text_of_utf8(text);
  return {units.begin(), units.end()};
}

}  // namespace

// The C runtime splits the command line in the code page, which has no
// letters for most names; the wide command line has them all.
std::vector<std::string> program_arguments(int, char**) {
  int count = 0;
  const std::unique_ptr<LPWSTR, local_memory_freer> split(
      CommandLineToArgvW(GetCommandLineW(), &count));
  if (split == nullptr) {
    throw std::bad_alloc();  // its only failure
  }
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) {
    arguments.push_back(utf8_of_wide(split.get()[i]));
  }
  return arguments;
}

namespace {

// Whether the handles are one file on disk, which Windows tells by the
// volume and the file's index on it: only a file on disk has both.
bool same_disk_file(HANDLE one, HANDLE other) {
  if (one == nullptr || other == nullptr || GetFileType(one) != FILE_TYPE_DISK ||
      GetFileType(other) != FILE_TYPE_DISK) {
    return false;
  }
  BY_HANDLE_FILE_INFORMATION first;
  BY_HANDLE_FILE_INFORMATION second;
  return GetFileInformationByHandle(one, &first) != 0 &&
         GetFileInformationByHandle(other, &second) != 0 &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

// Windows won't open a folder as a file, and says only that access is
// denied; POSIX says what it is.
int open_error(const std::wstring& name, DWORD error) {
  if (error == ERROR_ACCESS_DENIED) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return EISDIR;
    }
  }
  return errno_of(error);
}

}  // namespace

opened_file open_file_for_reading(const std::string& path) {
  const std::wstring name = wide_of_utf8(path);
  // Others may go on writing, renaming and deleting it meanwhile, as they
  // could on POSIX.
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return {{}, open_error(name, GetLastError())};
  }
  // Closed once the last copy of the reader goes.
  const std::shared_ptr<void> closer(file, [](HANDLE handle) { CloseHandle(handle); });
  return {[closer](char* into, std::size_t room) { return read_file(closer.get(), into, room); }, 0,
          same_disk_file(file, standard_handle(STD_OUTPUT_HANDLE))};
}

bool standard_input_is_standard_output() {
  return same_disk_file(standard_handle(STD_INPUT_HANDLE), standard_handle(STD_OUTPUT_HANDLE));
}

std::string error_text(int error) {
  return std::strerror(error);
}

std::string_view standard_input_filter_line_end() {
  return is_console(standard_handle(STD_INPUT_HANDLE)) ? "\r\n" : "\n";
}

}  // namespace platform
