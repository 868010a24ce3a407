// The player's display and desktop through one run: taken over at start (the desktop icons'
// places saved, the display mode recorded and switched to 1024 x 768 at 70 Hz) and given back
// at the end, in the opposite order and only as far as this run took them.
#pragma once

#include "Desktop.h"
#include "ErrorBoxes.h"

namespace zaf::ui {

class DisplaySession {
 public:
  // display and errors (where failures are reported) outlive the session.
  DisplaySession(zaf::desktop::Display& display, ErrorBoxes& errors) : display_(display), errors_(errors) {}

  // Saves the icons, records the mode and switches it. A failed icon save is reported and
  // leaves the display alone: the game then plays in the design's window. windowed: the
  // player asked for a window, and nothing is touched.
  void begin(bool windowed);
  // Puts back what begin() took: the mode, then the icons. Each failure is reported, and the
  // rest still runs: the player asked to leave.
  void end();

  // Whether the run holds the display now (begin() took it over, end() has not given it
  // back): the game then fills the screen.
  bool tookOver() const { return iconsSaved_; }

 private:
  zaf::desktop::Display& display_;
  ErrorBoxes& errors_;
  zaf::desktop::Mode original_{};
  bool iconsSaved_ = false;    // the end puts the icons back
  bool modeRecorded_ = false;  // the end restores the mode
};

}  // namespace zaf::ui
