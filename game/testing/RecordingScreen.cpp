// The window-less screen of the headless player and the tests.
#include "RecordingScreen.h"

namespace zaf {

// The switch has no default; the "?" is reached only by a value outside the enumerators.
const char* ReadoutName(Readout which) {
  switch (which) {
    case Readout::TreasureValue: return "TreasureValue";
    case Readout::Score: return "Score";
    case Readout::BagsLeft: return "BagsLeft";
    case Readout::Gain: return "Gain";
  }
  return "?";
}

// Copies the text, since the view may not outlive the call. The read-out is kept even when logging
// is off.
void RecordingScreen::setReadout(Readout which, std::string_view text) {
  readouts[static_cast<std::size_t>(which)] = std::string(text);
  // note tests keepLog_ too, but testing it here avoids building the string in runs without a log.
  if (keepLog_) note(std::string("readout ") + ReadoutName(which) + " " + std::string(text));
}

void RecordingScreen::setFieldPicture(int x, int y, int index) {
  pictures[Board::at(x, y)] = index;
  if (keepLog_) note("picture " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(index));
}

void RecordingScreen::armBoard() {
  // Arms palms and rocks along with the rest, as it does not look at the board.
  armed.fill(true);
  note("arm");
}

void RecordingScreen::disarmBoard() {
  armed.fill(false);
  note("disarmBoard");
}

void RecordingScreen::disarmField(int x, int y) {
  armed[Board::at(x, y)] = false;
  if (keepLog_) note("disarm " + std::to_string(x) + " " + std::to_string(y));
}

// Logged even when the help was already hidden, so the log shows calls, not changes.
void RecordingScreen::hideHelp() {
  rulesShown = false;
  note("hideHelp");
}

void RecordingScreen::setClock(bool on) {
  clockOn = on;
  note(on ? "clock on" : "clock off");
}

// A gain leaves no state behind; without a log the call has no effect.
void RecordingScreen::showGain(int x, int y, std::string_view text) {
  if (keepLog_) note("gain " + std::to_string(x) + " " + std::to_string(y) + " " + std::string(text));
}

void RecordingScreen::playCue(Cue cue) {
  if (keepLog_) note("cue " + std::string(CueName(cue)));
}

}  // namespace zaf
