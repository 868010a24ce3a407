// The Windows watchdog helper: puts the recorded display mode back when the game dies.
//   zafirella-watchdog.exe PIPE WIDTH HEIGHT REFRESH
// PIPE is the read end, inherited from the game, of a pipe whose write end only the game
// holds. The exit code is one of the kWatchdog values.
#define NOMINMAX
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "DisplayMode.h"
#include "WatchdogWord.h"
#include "win32/Watchdog.h"

namespace {

bool parse(const char* text, unsigned long long& value) {
  char* end = nullptr;
  value = std::strtoull(text, &end, 10);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zaf::desktop;
  unsigned long long pipeValue = 0, width = 0, height = 0, refresh = 0;
  if (argc != 5 || !parse(argv[1], pipeValue) || !parse(argv[2], width) || !parse(argv[3], height) ||
      !parse(argv[4], refresh)) {
    return kWatchdogBadArguments;
  }
  // Anything but a pipe would read as closed at once and undo the game's switch.
  const HANDLE pipe = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(pipeValue));
  if (::GetFileType(pipe) != FILE_TYPE_PIPE) return kWatchdogBadArguments;

  DoneListener listener;
  for (;;) {
    char chunk[16];
    DWORD n = 0;
    if (!::ReadFile(pipe, chunk, sizeof chunk, &n, nullptr)) {
      // The end the game held is closed: the normal end of the wait.
      if (::GetLastError() == ERROR_BROKEN_PIPE) break;
      return kWatchdogBadArguments;
    }
    listener.heard(chunk, n);
  }
  if (listener.toldDone()) return kWatchdogToldDone;

  const DevModeA request =
      ModeRequest(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                  static_cast<std::uint32_t>(refresh));
  DEVMODEA mode;
  static_assert(sizeof mode == kDevModeSize);
  std::memcpy(&mode, request.data(), sizeof mode);
  // Stored as the user's setting too, as the game's own restore does.
  return ::ChangeDisplaySettingsA(&mode, CDS_UPDATEREGISTRY) == DISP_CHANGE_SUCCESSFUL ? kWatchdogRestored
                                                                                      : kWatchdogRestoreRefused;
}
