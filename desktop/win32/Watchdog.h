// The Windows watchdog, game side: a helper process that puts the screen back if the game dies.
#pragma once

#include <cstdint>

namespace zaf::desktop {

// The helper's program, looked for in the folder of the game's executable.
inline constexpr wchar_t kWatchdogProgram[] = L"zafirella-watchdog.exe";

// What the helper says by its exit code. Only kRestored means it changed the display.
inline constexpr std::uint32_t kWatchdogToldDone = 0;
inline constexpr std::uint32_t kWatchdogBadArguments = 1;
inline constexpr std::uint32_t kWatchdogRestored = 2;
inline constexpr std::uint32_t kWatchdogRestoreRefused = 3;

// The helper holds the mode found before the switch and reads a pipe whose only write end
// is the game's. When the pipe closes without the word "done" (the game was killed, crashed,
// or dropped its display without restoring), the helper sets that mode again and exits.
class Watchdog {
 public:
  Watchdog() = default;
  // Closing without "done": the helper restores.
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  bool armed() const { return pipe_ != nullptr; }
  // Starts the helper holding that mode; false when it could not be started, and the game
  // then goes on without one.
  bool arm(std::uint32_t width, std::uint32_t height, std::uint32_t refresh);
  // The game has put the mode back itself: the helper exits without touching anything.
  void done();

 private:
  void release();
  void* pipe_ = nullptr;  // the write end
};

}  // namespace zaf::desktop
