// What the program asks of the operating system, and nothing else does: one
// interface, implemented in platform_posix.cpp for Linux, macOS and the other
// POSIX systems and in platform_windows.cpp for Windows. The build compiles
// the one that fits.
#ifndef VALDREN_PLATFORM_H_
#define VALDREN_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The line end of the platform's text: CR LF on Windows, LF elsewhere.
extern const std::string_view text_line_end;

// Sets the standard streams up once, before anything is read or written. On
// Windows they carry bytes as they are, whatever mode the parent left them
// in, since the program reads and writes line ends itself; on Linux pipes
// are asked to hold more, so that each read and write moves more at once.
void prepare_standard_streams();

// Puts up to `room` bytes of standard input at `into` and returns how many, 0
// at the end of input, or -1 with errno set when the read failed. A read that
// a signal interrupts is tried again. On a Windows console, what was typed
// arrives as UTF-8, whatever the console's code page, and a line of Ctrl-Z
// is the end of input; such a read takes characters whole, so it needs
// room for six bytes at least.
std::ptrdiff_t read_standard_input(char* into, std::size_t room);

// Writes up to `count` bytes to standard output and returns how many, or -1
// with errno set when the write failed. A write that a signal interrupts is
// tried again. A pipe whose reader has gone is EPIPE everywhere.
using output_writer = std::function<std::ptrdiff_t(const char* bytes, std::size_t count)>;

// The writer of standard output, made once for all of it. On a Windows
// console it shows UTF-8 as such whatever the console's code page, and bytes
// that are not UTF-8 as U+FFFD; a character that one write cuts short is
// held for the next, so the writer has to be the same one throughout.
output_writer standard_output_writer();

// The size of the pages that allocate_pages hands out.
std::size_t page_size();

// Whether standard output is a regular file, rather than a pipe, a
// terminal or a device.
bool standard_output_is_regular_file();

// Fresh pages of memory, `size` bytes in all (a multiple of page_size()), or
// nullptr when there is no memory for them. Where the system has huge pages
// for advise_huge_pages to ask for, pages from huge_page_size up start on a
// huge page's boundary, so that the advice covers them whole, unless the
// address space is too full to place them there.
char* allocate_pages(std::size_t size);

// Gives back whole pages [`begin`, `begin` + `size`) of one allocation. The
// allocation is gone once every page of it is given back.
void release_pages(char* begin, std::size_t size);

// Asks for huge pages behind [`begin`, `begin` + `size`) wherever whole ones fit,
// so that touching it costs a fault per huge page rather than one per page.
// Does nothing where the system has no such advice.
void advise_huge_pages(void* begin, std::size_t size);

// The size of the huge pages that advise_huge_pages asks for.
inline constexpr std::size_t huge_page_size = 2 << 20;

// The arguments the program was started with, after its own name, as UTF-8:
// on Windows they are taken from the wide command line, whatever the code
// page, and `argc` and `argv` serve only elsewhere.
std::vector<std::string> program_arguments(int argc, char** argv);

// A file opened for reading: `read` puts up to `room` bytes at `into` and
// returns how many, 0 at the end, or -1 with errno set, as
// read_standard_input does, and closes the file once the last copy of it
// goes. `error` is 0, or the errno-style code of why the file couldn't be
// opened, and `read` is then empty. Offsets are 64-bit on every build, so a
// file of any size reads to its end.
struct opened_file {
  std::function<std::ptrdiff_t(char* into, std::size_t room)> read;
  int error = 0;
  // Whether it is the regular file that standard output writes to, which a
  // filter must not read while it writes it.
  bool is_standard_output = false;
};

// Opens the file whose name is `path`, in UTF-8, for reading its bytes.
opened_file open_file_for_reading(const std::string& path);

// Whether standard input is the regular file that standard output writes to.
bool standard_input_is_standard_output();

// The words for the errno-style code `error`, as the C library gives them;
// a Windows error is first told as the errno it stands for.
std::string error_text(int error);

// The line end that a filter reading standard input takes as a line feed:
// CR LF typed at a Windows console, and otherwise a line feed alone, so that
// files and pipes are read byte for byte.
std::string_view standard_input_filter_line_end();

// The writer of standard error, made once for all of it; on a Windows
// console it shows UTF-8 as standard_output_writer does.
output_writer standard_error_writer();

}  // namespace platform

#endif  // VALDREN_PLATFORM_H_
