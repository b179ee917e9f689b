// Starts the program with CreateProcess, its standard streams on files and
// pipes, on Windows.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "run_program_files.h"

namespace {

// The build puts valdren.exe beside the test programs.
std::string program_path() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  folder.erase(folder.find_last_of("\\/") + 1);
  return folder + VALDREN_EXECUTABLE_NAME;
}

// The handles made here are inherited by the program. The test's own ends
// of its pipes are then made uninheritable, or the program would hold them
// open itself and never see its input end.
SECURITY_ATTRIBUTES inheritable() {
  // The last field, TRUE, is the one that lets a child process inherit the handle.
  return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
}

// Sharing for both reading and writing lets one file be the program's input and output at once,
// and lets the test read the errors while the program still has them open. A failure gives
// INVALID_HANDLE_VALUE, which close_handle passes over.
HANDLE open_file(const std::string& path, DWORD access, DWORD creation) {
  SECURITY_ATTRIBUTES inherit = inheritable();
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, creation,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// kept_end refers to the same variable as read_end or write_end, so by the last line it holds the
// handle that CreatePipe has just stored. Passed by value, it would still hold the old one.
void make_pipe(HANDLE& read_end, HANDLE& write_end, HANDLE& kept_end) {
  SECURITY_ATTRIBUTES inherit = inheritable();
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) {
    ADD_FAILURE() << "no pipe";
  }
  SetHandleInformation(kept_end, HANDLE_FLAG_INHERIT, 0);
}

// `argument` as the C runtime reads it back from a command line: in
// quotes, with each quote and the backslashes before a quote escaped.
std::string quoted_argument(const std::string& argument) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    // Backslashes are held back until the next byte shows how many to write: one before a letter
    // stays one, while one before a quote becomes three, two for itself and one for the quote.
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  // Backslashes at the end come to stand before the closing quote, so they are doubled, or that
  // quote would be read as part of the argument. An empty argument still gives a pair of quotes
  // and so isn't lost.
  quoted.append(2 * backslashes, '\\');
  return quoted + "\"";
}

// The three handles stay the caller's to close. The process handle returned goes to exit_status,
// which closes it; nullptr means that the start failed and the test was told.
HANDLE start_valdren(HANDLE input, HANDLE output, HANDLE errors,
                     const std::vector<std::string>& arguments = {},
                     const std::string& working_folder = "") {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // Without this flag the three handles set below would be ignored.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = errors;
  PROCESS_INFORMATION started{};
  const std::string path = program_path();
  std::string command_line = "\"" + path + "\"";
  for (const std::string& argument : arguments) {
    command_line += ' ' + quoted_argument(argument);
  }
  const char* const folder = working_folder.empty() ? nullptr : working_folder.c_str();
  // The TRUE passes on every inheritable handle of the test, without which the stream handles
  // would mean nothing in the new process. A null folder starts the program in the test's own.
  if (!CreateProcessA(path.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder,
                      &startup, &started)) {
    ADD_FAILURE() << "could not start " << path << ": error " << GetLastError();
    return nullptr;
  }
  CloseHandle(started.hThread);
  return started.hProcess;
}

// The status of the process once it ends, or once `time_limit` seconds
// have passed (none when 0), when it is ended with status 1.
int exit_status(HANDLE process, int time_limit = 0) {
  // A start that failed gives -1, so callers can pass on what start_valdren returned without a
  // check.
  if (process == nullptr) {
    return -1;
  }
  // The wait is counted in milliseconds, so a limit of 5 becomes 5000.
  const DWORD wait = time_limit > 0 ? static_cast<DWORD>(time_limit) * 1000 : INFINITE;
  if (WaitForSingleObject(process, wait) == WAIT_TIMEOUT) {
    TerminateProcess(process, 1);
    // TerminateProcess may return before the process is gone, and until then its exit code would
    // read as still active.
    WaitForSingleObject(process, INFINITE);
  }
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return static_cast<int>(code);
}

// Takes the variable itself and leaves it null, so a second call does nothing. Both null and
// INVALID_HANDLE_VALUE count as no handle, since the calls that make handles here report failure
// in either way.
void close_handle(HANDLE& handle) {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
  }
  handle = nullptr;
}

std::string read_then_close(HANDLE& pipe_end, long count) {
  std::string taken;
  char buffer[4096];
  while (static_cast<long>(taken.size()) < count) {
    const auto wanted = std::min<long>(sizeof buffer, count - static_cast<long>(taken.size()));
    DWORD got = 0;
    // Once the program's end is closed and the pipe is empty, ReadFile fails. That is the ordinary
    // end of the output, not an error to report.
    if (!ReadFile(pipe_end, buffer, static_cast<DWORD>(wanted), &got, nullptr) || got == 0) {
      break;
    }
    taken.append(buffer, got);
  }
  close_handle(pipe_end);
  return taken;
}

HANDLE open_input(const program_setup& setup, const std::string& input_path) {
  switch (setup.input_from) {
    case input_kind::text:
      return open_file(input_path, GENERIC_READ, OPEN_EXISTING);
    case input_kind::empty_device:
      return open_file("NUL", GENERIC_READ, OPEN_EXISTING);
    case input_kind::output_file:
      return open_file(setup.output_file, GENERIC_READ, OPEN_EXISTING);
    // A null handle leaves the program without standard input, which is what closed asks for.
    // run_program refuses the other two kinds before it gets here.
    case input_kind::closed:
    case input_kind::directory:
    case input_kind::reset_after_text:
      break;
  }
  return nullptr;
}

}  // namespace

unsigned long this_process_id() {
  return static_cast<unsigned long>(GetCurrentProcessId());
}

namespace {

// Why the platform can't make the setup, or nullptr.
const char* why_unsupported(const program_setup& setup) {
  // Asked before anything is made, so a refused setup leaves no file or handle behind. The first
  // reason that applies is the one given.
  if (setup.input_from == input_kind::directory) {
    return "Windows opens no folder as a program's standard input";
  }
  if (setup.input_from == input_kind::reset_after_text) {
    return "the tests make no reset connection on Windows";
  }
  if (setup.output_to == output_kind::full_device) {
    return "Windows has no device that is always full";
  }
  if (setup.output_to == output_kind::closed) {
    return "the tests start no Windows program without standard output";
  }
  if (setup.output_to == output_kind::pipe_reader_leaves &&
      setup.broken_pipe != broken_pipe_signal::ignored) {
    return "Windows has no signal for a write to a pipe without a reader";
  }
  if (setup.memory_limit > 0) {
    return "Windows has no address-space limit for a process";
  }
  return nullptr;
}

}  // namespace

program_run run_program(const program_setup& setup) {
  if (const char* why = why_unsupported(setup)) {
    ADD_FAILURE() << why;
    // The run returned has empty texts and exit status 0; the failure added above is what marks
    // the test.
    return {};
  }
  const std::string input_path = temp_path("input");
  const std::string output_path = temp_path("output");
  const std::string errors_path = temp_path("errors");
  std::ofstream(input_path, std::ios::binary) << setup.input;
  const bool piped = setup.output_to == output_kind::pipe_reader_leaves;

  HANDLE input = open_input(setup, input_path);
  HANDLE output = nullptr;
  HANDLE pipe_reader = nullptr;
  if (piped) {
    // pipe_reader is named twice, as the read end and as the end that the program must not
    // inherit.
    make_pipe(pipe_reader, output, pipe_reader);
  } else if (!setup.output_file.empty()) {
    // With the right to append and no other right to write, every write lands at the file's end,
    // and OPEN_ALWAYS keeps what is already there.
    output = open_file(setup.output_file, FILE_APPEND_DATA, OPEN_ALWAYS);
  } else {
    output = open_file(output_path, GENERIC_WRITE, CREATE_ALWAYS);
  }
  HANDLE errors = open_file(errors_path, GENERIC_WRITE, CREATE_ALWAYS);
  // Given one handle for both, the two streams share a file position and keep their order. The
  // errors file exists all the same and reads back empty.
  HANDLE process = start_valdren(input, output, setup.errors_with_output ? output : errors,
                                 setup.arguments, setup.working_folder);
  // The program has inherited handles of its own. If the test kept the pipe's write end,
  // read_then_close could wait without end on a program that has already gone.
  close_handle(input);
  close_handle(output);
  close_handle(errors);
  std::string piped_output;
  if (piped) {
    piped_output = read_then_close(pipe_reader, setup.pipe_reader_takes);
  }
  // The wait comes after the pipe is read and closed, so the program can't be stuck writing to a
  // full pipe meanwhile.
  const int status = exit_status(process, setup.time_limit);
  const std::string& written = setup.output_file.empty() ? output_path : setup.output_file;
  program_run run{piped ? piped_output : read_file(written), read_file(errors_path), status};
  DeleteFileA(input_path.c_str());
  DeleteFileA(output_path.c_str());
  DeleteFileA(errors_path.c_str());
  return run;
}

// A null handle means no program to wait for; stop_reading and finish leave null in what they
// close.
struct program_session::process {
  HANDLE handle = nullptr;
  HANDLE to_program = nullptr;
  HANDLE from_program = nullptr;
  std::string errors_path = temp_path("session_errors");
};

// Windows has no broken-pipe signal: such a write only fails.
program_session::program_session(broken_pipe_signal) : process_(std::make_unique<process>()) {
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  // The last argument repeats the end that stays with the test: the write end of the program's
  // input, then the read end of its output.
  make_pipe(input, process_->to_program, process_->to_program);
  make_pipe(process_->from_program, output, process_->from_program);
  HANDLE errors = open_file(process_->errors_path, GENERIC_WRITE, CREATE_ALWAYS);
  process_->handle = start_valdren(input, output, errors);
  close_handle(input);
  close_handle(output);
  close_handle(errors);
}

program_session::~program_session() {
  // finish leaves the handle null, so a session already finished isn't waited for again.
  if (process_->handle != nullptr) {
    finish();
  }
  DeleteFileA(process_->errors_path.c_str());
}

void program_session::type(const std::string& keys) {
  DWORD written = 0;
  if (!WriteFile(process_->to_program, keys.data(), static_cast<DWORD>(keys.size()), &written,
                 nullptr) ||
      written != keys.size()) {
    ADD_FAILURE() << "could not type " << keys;
  }
}

std::string program_session::read_until(const std::string& ending) {
  std::string arrived;
  // A pipe can't be waited on with a time limit, so it is looked into until
  // something arrives or the time is up.
  constexpr DWORD patience_ms = 5000;
  DWORD waited_ms = 0;
  while (!arrived.ends_with(ending) && waited_ms < patience_ms) {
    DWORD available = 0;
    if (!PeekNamedPipe(process_->from_program, nullptr, 0, nullptr, &available, nullptr)) {
      break;  // the program has closed its end
    }
    if (available == 0) {
      Sleep(5);
      // Counts only the sleeps, so 1000 of them in a row without output, 5 ms each, use up the
      // patience.
      waited_ms += 5;
      continue;
    }
    char buffer[4096];
    DWORD got = 0;
    // Asks for no more than has already arrived, so the read returns at once and can't outlast the
    // time limit.
    if (!ReadFile(process_->from_program, buffer, std::min<DWORD>(available, sizeof buffer), &got,
                  nullptr)) {
      break;
    }
    arrived.append(buffer, got);
    // Each arrival gives the program the full time again.
    waited_ms = 0;
  }
  return arrived;
}

void program_session::stop_reading() {
  // The program's next write then finds no reader. finish may close the handle again, as it is
  // null by then.
  close_handle(process_->from_program);
}

int program_session::finish() {
  // Both ends close before the wait: the first gives the program its end of input, and the second
  // makes further writes fail instead of blocking. No time limit is passed, so the program has to
  // end by itself.
  close_handle(process_->to_program);
  close_handle(process_->from_program);
  const int status = exit_status(process_->handle);
  process_->handle = nullptr;
  return status;
}

std::string program_session::errors() const {
  return read_file(process_->errors_path);
}
