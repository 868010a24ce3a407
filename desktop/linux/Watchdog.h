// The watchdog: a child process that puts the screen back if the game ends without doing so.
#pragma once

#include <sys/types.h>

#include <string>

#include "XrandrScreen.h"

namespace zaf::desktop {

// The child holds the mode found before the switch and waits on a socket from the game.
// When the socket closes without the word "done" (the game was killed, crashed, or
// dropped its display without restoring), the child sets that mode again and exits.
class Watchdog {
 public:
  Watchdog() = default;
  // Closing without "done": the child restores.
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  bool armed() const { return socket_ >= 0; }
  pid_t pid() const { return pid_; }
  // Starts the child for the X display of that name; false when it could not be started.
  bool arm(const std::string& displayName, const CrtcConfig& held);
  // The game has put the mode back itself: the child exits without touching anything.
  void done();

 private:
  void release();
  int socket_ = -1;
  pid_t pid_ = -1;
};

}  // namespace zaf::desktop
