// The Windows platform room where the program's runs reach it only through
// the filters: files named in UTF-8, why one can't be read, which file
// standard output writes, the arguments from the wide command line.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform.h"
#include "run_program_files.h"

namespace {

// "café 中文.txt", as the program holds it and as Windows names it.
const std::string utf8_name = "caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87.txt";
const std::wstring wide_name = L"caf\u00e9 \u4e2d\u6587.txt";

std::wstring wide_of_ascii(const std::string& text) {
  return {text.begin(), text.end()};
}

HANDLE open_wide(const std::wstring& path, DWORD access, DWORD creation, DWORD sharing) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(path.c_str(), access, sharing, &inherit, creation, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

void write_wide_named(const std::wstring& path, const std::string& bytes) {
  const HANDLE file = open_wide(path, GENERIC_WRITE, CREATE_ALWAYS, share_all);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD wrote = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
  CloseHandle(file);
  ASSERT_EQ(wrote, bytes.size());
}

// Everything a file's reader gives, `room` bytes a read at most.
std::string read_whole(const platform::opened_file& file, std::size_t room) {
  std::string got;
  std::vector<char> buffer(room);
  for (;;) {
    const std::ptrdiff_t count = file.read(buffer.data(), room);
    EXPECT_GE(count, 0) << platform::error_text(errno);
    if (count <= 0) {
      return got;
    }
    got.append(buffer.data(), static_cast<std::size_t>(count));
  }
}

// A folder of this test's own, ASCII-named, in the tests' temporary folder,
// removed with what the test made in it.
class PlatformWindows : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = temp_path("platform_windows");
    ASSERT_TRUE(CreateDirectoryW(wide_of_ascii(folder_).c_str(), nullptr));
  }
  void TearDown() override {
    for (const std::wstring& path : made_) {
      DeleteFileW(path.c_str());
    }
    RemoveDirectoryW(wide_of_ascii(folder_).c_str());
  }

  std::string utf8_path(const std::string& name) const { return folder_ + "\\" + name; }
  std::wstring wide_path(const std::wstring& name) {
    made_.push_back(wide_of_ascii(folder_) + L"\\" + name);
    return made_.back();
  }

  std::string folder_;

 private:
  std::vector<std::wstring> made_;
};

TEST_F(PlatformWindows, AFileNamedInUtf8ReadsWholeByteForByte) {
  // Every byte, CR LF and Ctrl-Z among them, as it is.
  std::string bytes;
  for (int round = 0; round < 3; ++round) {
    for (int code = 0; code < 256; ++code) {
      bytes += static_cast<char>(code);
    }
  }
  bytes += "\r\n\x1a\r\n";
  write_wide_named(wide_path(wide_name), bytes);
  const platform::opened_file file = platform::open_file_for_reading(utf8_path(utf8_name));
  ASSERT_EQ(file.error, 0) << platform::error_text(file.error);
  EXPECT_FALSE(file.is_standard_output);
  // Copies share one reader: one reads on where another left off.
  const platform::opened_file copy = file;
  EXPECT_EQ(read_whole(file, 100), bytes);
  char past_the_end = 0;
  EXPECT_EQ(copy.read(&past_the_end, 1), 0);
}

TEST_F(PlatformWindows, AFileThatCannotBeOpenedIsToldAsPosixTellsIt) {
  const HANDLE held = open_wide(wide_path(L"held.txt"), GENERIC_WRITE, CREATE_ALWAYS, 0);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {utf8_path(utf8_name), ENOENT},
      {utf8_path("no such folder\\notes.txt"), ENOENT},
      {"", ENOENT},
      // No shell expands a wildcard, and no file can have it in its name.
      {utf8_path("*.txt"), ENOENT},
      {folder_, EISDIR},
      {utf8_path("held.txt"), EACCES},
  };
  for (const auto& c : cases) {
    const platform::opened_file file = platform::open_file_for_reading(c.path);
    EXPECT_EQ(file.error, c.error) << c.path;
    EXPECT_EQ(platform::error_text(file.error), std::strerror(c.error)) << c.path;
    EXPECT_FALSE(file.read) << c.path;
  }
  CloseHandle(held);
}

// Puts `handle` on the standard stream `which` for as long as it lives.
class standard_stream_as {
 public:
  standard_stream_as(DWORD which, HANDLE handle) : which_(which), saved_(GetStdHandle(which)) {
    SetStdHandle(which, handle);
  }
  ~standard_stream_as() { SetStdHandle(which_, saved_); }
  standard_stream_as(const standard_stream_as&) = delete;
  standard_stream_as& operator=(const standard_stream_as&) = delete;

 private:
  DWORD which_;
  HANDLE saved_;
};

// The same file under another name, a hard link, is still the same file;
// another file, or a device that is no file on disk, is not.
TEST_F(PlatformWindows, TheFileStandardOutputWritesIsKnownByWhatItIs) {
  const std::wstring output_path = wide_path(wide_name);
  const std::wstring linked_path = wide_path(L"linked.txt");
  const std::wstring other_path = wide_path(L"other.txt");
  write_wide_named(other_path, "other");
  const HANDLE output = open_wide(output_path, GENERIC_WRITE, CREATE_ALWAYS, share_all);
  ASSERT_NE(output, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(CreateHardLinkW(linked_path.c_str(), output_path.c_str(), nullptr));
  const HANDLE device = open_wide(L"NUL", GENERIC_WRITE, OPEN_EXISTING, share_all);
  const struct {
    HANDLE standard_output;
    std::wstring input_path;
    std::string input_name;
    bool same;
  } cases[] = {
      {output, output_path, utf8_path(utf8_name), true},
      {output, linked_path, utf8_path("linked.txt"), true},
      {output, other_path, utf8_path("other.txt"), false},
      {output, L"NUL", "NUL", false},
      {device, L"NUL", "NUL", false},
      {device, other_path, utf8_path("other.txt"), false},
      {nullptr, other_path, utf8_path("other.txt"), false},
  };
  for (const auto& c : cases) {
    const standard_stream_as output_as(STD_OUTPUT_HANDLE, c.standard_output);
    EXPECT_EQ(platform::open_file_for_reading(c.input_name).is_standard_output, c.same)
        << c.input_name;
    const HANDLE input = open_wide(c.input_path, GENERIC_READ, OPEN_EXISTING, share_all);
    ASSERT_NE(input, INVALID_HANDLE_VALUE);
    {
      const standard_stream_as input_as(STD_INPUT_HANDLE, input);
      EXPECT_EQ(platform::standard_input_is_standard_output(), c.same) << c.input_name;
    }
    CloseHandle(input);
  }
  CloseHandle(device);
  CloseHandle(output);
}

// A file carries bytes as they are, both ways: only a console's text is
// changed on its way.
TEST_F(PlatformWindows, StandardErrorAndInputOnAFileCarryBytesAsTheyAre) {
  const HANDLE file =
      open_wide(wide_path(L"errors.txt"), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, share_all);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const std::string bytes = "valdren: caf\xc3\xa9 \xff\n\r\n";
  {
    const standard_stream_as errors_as(STD_ERROR_HANDLE, file);
    const standard_stream_as input_as(STD_INPUT_HANDLE, file);
    const platform::output_writer write = platform::standard_error_writer();
    EXPECT_EQ(write(bytes.data(), bytes.size()), static_cast<std::ptrdiff_t>(bytes.size()));
    EXPECT_EQ(platform::standard_input_filter_line_end(), "\n");
  }
  CloseHandle(file);
  EXPECT_EQ(read_file(utf8_path("errors.txt")), bytes);
}

// The path of print_arguments.exe, which the build puts beside the tests.
std::wstring print_arguments_path() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  folder.erase(folder.find_last_of(L"\\/") + 1);
  return folder + L"print_arguments.exe";
}

// The arguments print_arguments gets when started with `arguments` after
// its own name on its command line.
std::vector<std::string> arguments_given(const std::wstring& arguments) {
  const std::wstring output_path = wide_of_ascii(temp_path("arguments"));
  const HANDLE output = open_wide(output_path, GENERIC_WRITE, CREATE_ALWAYS, share_all);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output;
  PROCESS_INFORMATION started{};
  const std::wstring program = print_arguments_path();
  std::wstring command_line = L"\"" + program + L"\" " + arguments;
  const bool ran = CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                                  nullptr, nullptr, &startup, &started) != 0;
  CloseHandle(output);
  EXPECT_TRUE(ran) << "error " << GetLastError();
  if (ran) {
    WaitForSingleObject(started.hProcess, INFINITE);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
  }
  std::vector<std::string> given;
  const std::string written = read_file(temp_path("arguments"));
  for (std::size_t start = 0; start < written.size();) {
    const std::size_t end = written.find('\0', start);
    given.push_back(written.substr(start, end - start));
    start = end + 1;
  }
  DeleteFileW(output_path.c_str());
  return given;
}

// Whatever the code page, the arguments arrive as the UTF-8 of what the
// command line holds, split as Windows splits it, without the program's
// own name.
TEST(PlatformWindowsArguments, ArriveAsTheirUtf8) {
  using arguments = std::vector<std::string>;
  const struct {
    std::wstring command_line;
    arguments given;
  } cases[] = {
      {std::wstring(), {}},
      {L"encrypt +3 \"caf\u00e9 \u4e2d\u6587.txt\"",
       {"encrypt", "+3", "caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87.txt"}},
      {L"decrypt - 3 -- - \"\"", {"decrypt", "-", "3", "--", "-", ""}},
      {L"\U0001F600 \u00ff\u0100", {"\xf0\x9f\x98\x80", "\xc3\xbf\xc4\x80"}},
      // Half a pair on its own is no character: it arrives as U+FFFD.
      {L"a\xd83d", {"a\xef\xbf\xbd"}},
      {L"C:\\notes\\ \"a\\\"b\"", {"C:\\notes\\", "a\"b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(arguments_given(c.command_line), c.given) << testing::PrintToString(c.given);
  }
}

}  // namespace
