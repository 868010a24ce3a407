// Everything the rules do to the screen, in one narrow interface: the window layer
// implements it, the tests fake it and record the calls in order.
#pragma once

#include <string>
#include <string_view>

namespace zaf {

// The side-panel read-outs that the rules write.
enum class Label { lblPont, lblOssz, lblZsak, lblPlus };

class Screen {
 public:
  virtual ~Screen() = default;

  virtual void setLabel(Label label, std::string_view text) = 0;
  // Field (x, y), 1 <= x <= 22, 1 <= y <= 23, shows picture index of ImageList1.
  virtual void setFieldPicture(int x, int y, int index) = 0;
  // Every field view takes one click again and is visible.
  virtual void armBoard() = 0;
  // Field (x, y) ignores clicks until the board is armed again.
  virtual void disarmField(int x, int y) = 0;
  virtual void disarmBoard() = 0;
  // Hides the rules picture Image4.
  virtual void hideRules() = 0;
  // Switches the game clock Timer1; switching it on starts a fresh second.
  virtual void setClock(bool on) = 0;
  // The gain pop-up next to the field view whose left and top edges are given.
  virtual void ShowPanel(int left, int top, std::string_view text) = 0;
  // Starts a cue by its lower-case name, cutting the one that plays.
  virtual void playCue(std::string_view name) = 0;
  // The name window, modal; returns what the edit box holds when it closes (UTF-8).
  virtual std::string showNameWindow() = 0;
  // The summary window, modal.
  virtual void showSummaryWindow() = 0;
  // Saves the high-score table when save is set, then reloads it into the labels.
  // Throws the file's error on failure.
  virtual void Hiscore(bool save) = 0;
};

}  // namespace zaf
