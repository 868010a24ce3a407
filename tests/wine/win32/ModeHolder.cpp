// A stand-in for the game in the Windows watchdog tests: switches to 1024 × 768 at 70 Hz and waits.
//   mode_holder.exe hold    waits for its input to end, then drops the display without restoring
//   mode_holder.exe close   restores at the first input line, then waits for its input to end
//   mode_holder.exe look    prints the mode in force, as a process started now finds it
//   mode_holder.exe set W H R   sets that mode for the session only and prints the result
// A test asks a fresh process because Wine keeps the mode that a running one has seen.
#define NOMINMAX
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "Desktop.h"

int main(int argc, char** argv) {
  const std::string how = argc > 1 ? argv[1] : "hold";
  if (how == "look") {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    if (!::EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return 1;
    std::printf("%lux%lu@%lu\n", mode.dmPelsWidth, mode.dmPelsHeight, mode.dmDisplayFrequency);
    return 0;
  }
  if (how == "set" && argc == 5) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    mode.dmPelsWidth = static_cast<DWORD>(std::stoul(argv[2]));
    mode.dmPelsHeight = static_cast<DWORD>(std::stoul(argv[3]));
    mode.dmDisplayFrequency = static_cast<DWORD>(std::stoul(argv[4]));
    std::printf("set %ld\n", ::ChangeDisplaySettingsA(&mode, 0));
    return 0;
  }
  auto display = zaf::desktop::SystemDisplay();
  const zaf::desktop::Mode orig = display->RecordMode();
  std::printf("switched %s\n", NameOf(display->SetDisplayMode(1024, 768, 70)));
  std::fflush(stdout);
  std::string line;
  std::getline(std::cin, line);
  if (how == "close") {
    std::printf("restored %s\n", NameOf(display->SetDisplayMode(orig.OrigWidth, orig.OrigHeight, orig.OrigRefresh)));
    std::fflush(stdout);
    std::getline(std::cin, line);
  }
  return 0;
}
