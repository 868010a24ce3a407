// The Windows watchdog, game side: starts the helper and tells it when the game is done.
#define NOMINMAX
#include <windows.h>

#include "Watchdog.h"

#include <string>
#include <vector>

#include "WatchdogWord.h"

namespace zaf::desktop {
namespace {

// The helper beside the running executable; empty when its folder cannot be told.
std::wstring helperPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const auto slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  path.resize(slash + 1);
  return path + kWatchdogProgram;
}

// Starts the helper with the pipe's read end as its one inherited handle, so that no other
// handle of the game (a standard stream, say) stays open in it.
bool startHelper(HANDLE readEnd, std::uint32_t width, std::uint32_t height, std::uint32_t refresh) {
  const std::wstring program = helperPath();
  if (program.empty() || ::GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  std::wstring command = L"\"" + program + L"\" " + std::to_wstring(reinterpret_cast<std::uintptr_t>(readEnd)) +
                         L" " + std::to_wstring(width) + L" " + std::to_wstring(height) + L" " +
                         std::to_wstring(refresh);

  SIZE_T size = 0;
  ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<unsigned char> storage(size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  if (!::InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return false;
  bool started = false;
  if (::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &readEnd, sizeof readEnd,
                                  nullptr, nullptr)) {
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION process{};
    started = ::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE,
                               EXTENDED_STARTUPINFO_PRESENT | CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup.StartupInfo, &process) != FALSE;
    if (started) {
      // The helper lives on its own; the game never waits for it.
      ::CloseHandle(process.hThread);
      ::CloseHandle(process.hProcess);
    }
  }
  ::DeleteProcThreadAttributeList(attributes);
  return started;
}

}  // namespace

Watchdog::~Watchdog() { release(); }

bool Watchdog::arm(std::uint32_t width, std::uint32_t height, std::uint32_t refresh) {
  if (armed()) return true;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
  // The write end stays the game's alone: when the game ends, the system closes it.
  const bool started = ::SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0) &&
                       startHelper(readEnd, width, height, refresh);
  ::CloseHandle(readEnd);
  if (!started) {
    ::CloseHandle(writeEnd);
    return false;
  }
  pipe_ = writeEnd;
  return true;
}

void Watchdog::done() {
  if (!armed()) return;
  DWORD written = 0;
  // A helper that has gone already makes this fail; there is nothing left to tell it.
  ::WriteFile(static_cast<HANDLE>(pipe_), kDoneWord, kDoneWordSize, &written, nullptr);
  release();
}

void Watchdog::release() {
  if (!armed()) return;
  ::CloseHandle(static_cast<HANDLE>(pipe_));
  pipe_ = nullptr;
}

}  // namespace zaf::desktop
