// Programs of the Windows tests in processes of their own, their standard streams piped to
// the test, and the display mode as a process started now finds it (mode_holder.exe): what the
// watchdog, game, high-score and reader tests share.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "win32/Watchdog.h"

namespace zaf::wine {

using desktop::kWatchdogProgram;

struct ScreenMode {
  DWORD width = 0, height = 0, refresh = 0;
  bool operator==(const ScreenMode&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const ScreenMode& m) {
  return out << m.width << "x" << m.height << "@" << m.refresh;
}

inline std::wstring folderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/") + 1); }

inline std::wstring ownProgram() {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, length);
}

inline std::wstring ownFolder() { return folderOf(ownProgram()); }

// A program of the tests (the stand-in game, the mode looker, the test program itself in
// another role), its standard input and output piped to the test.
class Holder {
 public:
  Holder(const std::wstring& program, const wchar_t* how) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE childIn = nullptr, childOut = nullptr;
    ::CreatePipe(&childIn, &input_, &inherit, 0);
    ::CreatePipe(&output_, &childOut, &inherit, 0);
    ::SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childIn;
    startup.hStdOutput = childOut;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command = L"\"" + program + L"\" " + how;
    PROCESS_INFORMATION info{};
    if (::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                         &info)) {
      ::CloseHandle(info.hThread);
      process_ = info.hProcess;
      pid_ = info.dwProcessId;
    }
    ::CloseHandle(childIn);
    ::CloseHandle(childOut);
  }
  ~Holder() {
    if (process_ != nullptr) {
      // A stand-in still running at the end of a test is stopped; one that has ended stays so.
      ::TerminateProcess(process_, 1);
      ::WaitForSingleObject(process_, INFINITE);
      ::CloseHandle(process_);
    }
    if (input_ != nullptr) ::CloseHandle(input_);
    ::CloseHandle(output_);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  bool started() const { return process_ != nullptr; }
  // One line of its output; what there is when the stream ends first.
  std::string line() {
    std::string text;
    char c = 0;
    DWORD n = 0;
    while (::ReadFile(output_, &c, 1, &n, nullptr) && n == 1 && c != '\n') {
      if (c != '\r') text.push_back(c);
    }
    return text;
  }
  void say(const char* text) {
    DWORD written = 0;
    ::WriteFile(input_, text, static_cast<DWORD>(std::char_traits<char>::length(text)), &written, nullptr);
  }
  void endInput() {
    if (input_ != nullptr) ::CloseHandle(input_);
    input_ = nullptr;
  }
  void kill() { ::TerminateProcess(process_, 9); }
  void wait() { ::WaitForSingleObject(process_, INFINITE); }
  // True when it has ended within limit milliseconds.
  bool ended(DWORD limit) const { return process_ != nullptr && ::WaitForSingleObject(process_, limit) == WAIT_OBJECT_0; }
  DWORD exitCode() {
    wait();
    DWORD code = 0;
    ::GetExitCodeProcess(process_, &code);
    return code;
  }

  // Its watchdog helper, opened to wait for it and read its exit code; null when it has none.
  HANDLE helper() const {
    HANDLE found = nullptr;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more && found == nullptr;
         more = ::Process32NextW(snapshot, &entry)) {
      if (entry.th32ParentProcessID == pid_ && ::_wcsicmp(entry.szExeFile, kWatchdogProgram) == 0) {
        found = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
      }
    }
    ::CloseHandle(snapshot);
    return found;
  }

 private:
  HANDLE process_ = nullptr, input_ = nullptr, output_ = nullptr;
  DWORD pid_ = 0;
};

inline std::wstring ownHolder() { return ownFolder() + L"mode_holder.exe"; }

// The mode in force, as a process started now finds it.
inline ScreenMode screenNow() {
  Holder look(ownHolder(), L"look");
  ScreenMode m;
  const std::string text = look.line();
  std::sscanf(text.c_str(), "%lux%lu@%lu", &m.width, &m.height, &m.refresh);
  return m;
}

// For this session only, as a player's other program might; the system's result code.
inline long setScreen(const ScreenMode& m) {
  Holder set(ownHolder(), (L"set " + std::to_wstring(m.width) + L" " + std::to_wstring(m.height) + L" " +
                           std::to_wstring(m.refresh)).c_str());
  long result = -1;
  std::sscanf(set.line().c_str(), "set %ld", &result);
  return result;
}

inline DWORD exitCodeOf(HANDLE process) {
  ::WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process, &code);
  ::CloseHandle(process);
  return code;
}

// A program started in a folder of the test's, with its own window; killed, if it still runs,
// when this goes.
class Started {
 public:
  Started(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder) {
    std::wstring command = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                         &startup, &info)) {
      ::CloseHandle(info.hThread);
      process_ = info.hProcess;
      pid_ = info.dwProcessId;
    }
  }
  ~Started() {
    if (process_ == nullptr) return;
    kill(1);
    ::CloseHandle(process_);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  bool started() const { return process_ != nullptr; }
  DWORD pid() const { return pid_; }
  // Its exit code once it has ended; STILL_ACTIVE when it has not in 30 s.
  DWORD exitCode() const {
    if (::WaitForSingleObject(process_, 30000) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(process_, &code);
    return code;
  }
  void kill(UINT code) const {
    ::TerminateProcess(process_, code);
    ::WaitForSingleObject(process_, 10000);
  }

 private:
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
};

}  // namespace zaf::wine
