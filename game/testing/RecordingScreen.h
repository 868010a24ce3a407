// A screen with no window: keeps what a window would show and, when asked, a log of every
// call in order. The headless player runs on it and the rules' tests assert on its log.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Board.h"
#include "Screen.h"

namespace zaf {

class RecordingScreen : public Screen {
 public:
  explicit RecordingScreen(bool keepLog = true) : keepLog_(keepLog) {}

  void setReadout(Readout which, std::string_view text) override;
  void setFieldPicture(int x, int y, int index) override;
  void armBoard() override;
  void disarmBoard() override;
  void hideHelp() override;
  void setClock(bool on) override;
  void showGain(int x, int y, std::string_view text) override;
  void playCue(Cue cue) override;

  // What a board view does on a click before the rules see it: the field takes no more.
  void disarmField(int x, int y);

  // What the window would show.
  std::array<std::string, 4> readouts;  // by Readout
  std::array<int, kFields> pictures{};  // tile picture per field
  std::array<bool, kFields> armed{};
  bool clockOn = false;
  bool rulesShown = false;

  // Calls in order, one line each, such as "cue kincs" or "readout Gain +200".
  std::vector<std::string> log;

  const std::string& readout(Readout r) const { return readouts[static_cast<std::size_t>(r)]; }
  bool isArmed(int x, int y) const { return armed[Board::at(x, y)]; }
  int picture(int x, int y) const { return pictures[Board::at(x, y)]; }

 private:
  void note(std::string line) {
    if (keepLog_) log.push_back(std::move(line));
  }
  bool keepLog_;
};

// "TreasureValue", "Score", "BagsLeft", "Gain".
const char* ReadoutName(Readout which);

}  // namespace zaf
