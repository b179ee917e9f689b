// Types keys into the Windows console it runs in, then runs a program in
// that console and exits with its status: the way to type what a terminal
// can't send through wine, Ctrl-Z among it, for the console tests.
// Usage: console_typist KEYS PROGRAM, where KEYS is the UTF-16 units to
// type, four hexadecimal digits each; a CR is the Enter key.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

INPUT_RECORD key_event(wchar_t unit, bool down) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  key.bKeyDown = down;
  key.wRepeatCount = 1;
  key.uChar.UnicodeChar = unit;
  if (unit == L'\r') {
    key.wVirtualKeyCode = VK_RETURN;
  } else if (unit == 0x1A) {
    key.wVirtualKeyCode = 'Z';
    key.dwControlKeyState = LEFT_CTRL_PRESSED;
  }
  return record;
}

std::vector<INPUT_RECORD> keys_of(const std::string& hex) {
  std::vector<INPUT_RECORD> keys;
  for (std::size_t i = 0; i + 4 <= hex.size(); i += 4) {
    const auto unit = static_cast<wchar_t>(std::stoul(hex.substr(i, 4), nullptr, 16));
    keys.push_back(key_event(unit, true));
    keys.push_back(key_event(unit, false));
  }
  return keys;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: console_typist KEYS PROGRAM\n");
    return 2;
  }
  const std::vector<INPUT_RECORD> keys = keys_of(argv[1]);
  DWORD written = 0;
  if (WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), keys.data(),
                         static_cast<DWORD>(keys.size()), &written) == 0 ||
      written != keys.size()) {
    std::fprintf(stderr, "console_typist: no console to type into\n");
    return 2;
  }
  std::string command = argv[2];
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process) == 0) {
    std::fprintf(stderr, "console_typist: can't start %s\n", argv[2]);
    return 2;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 2;
  GetExitCodeProcess(process.hProcess, &status);
  return static_cast<int>(status);
}
