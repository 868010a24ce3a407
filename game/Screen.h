// What the rules show, in one narrow interface of display calls: the window layer
// implements it, the tests fake it and record the calls in order. Nothing here waits for
// the player or opens a window.
#pragma once

#include <string_view>

#include "Cue.h"

namespace zaf {

// The side panel's read-outs that the rules write.
enum class Readout {
  TreasureValue,  // what the hidden treasure is worth now
  Score,          // the game's total
  BagsLeft,       // treasures still to find, the current one included
  Gain,           // the last gain or loss
};

class Screen {
 public:
  virtual ~Screen() = default;

  virtual void setReadout(Readout which, std::string_view text) = 0;
  // Field (x, y), 1 <= x <= 22, 1 <= y <= 23, shows tile picture index.
  virtual void setFieldPicture(int x, int y, int index) = 0;
  // Every field takes one click again and is visible.
  virtual void armBoard() = 0;
  // No field takes a click until the board is armed again.
  virtual void disarmBoard() = 0;
  // Hides the help (the rules picture) if it is shown.
  virtual void hideHelp() = 0;
  // Switches the game clock; switching it on starts a fresh second.
  virtual void setClock(bool on) = 0;
  // Shows a gain or loss for a moment beside field (x, y).
  virtual void showGain(int x, int y, std::string_view text) = 0;
  // The event's cue; whether it sounds is the window's business (its sound switch).
  virtual void playCue(Cue cue) = 0;
};

}  // namespace zaf
