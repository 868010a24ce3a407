// A stand-in for the game in the watchdog tests: switches to 1024 × 768 at 70 Hz and waits.
//   ModeHolder hold    waits for its input to end, then drops the display without restoring
//   ModeHolder close   restores at the first input line, then waits for its input to end
#include <cstdio>
#include <iostream>
#include <string>

#include "Desktop.h"

int main(int argc, char** argv) {
  const std::string how = argc > 1 ? argv[1] : "hold";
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
