// The window-less screen of the headless player and the tests.
#include "RecordingScreen.h"

namespace zaf {

// The switch has no default, so a value outside the four labels falls through to "?" rather than
// leaving the function without a result.
const char* LabelName(Label label) {
  switch (label) {
    case Label::lblPont: return "lblPont";
    case Label::lblOssz: return "lblOssz";
    case Label::lblZsak: return "lblZsak";
    case Label::lblPlus: return "lblPlus";
  }
  return "?";
}

// The text is copied because a string_view may not outlive the call; the label is kept even when
// no log is.
void RecordingScreen::setLabel(Label label, std::string_view text) {
  labels[static_cast<std::size_t>(label)] = std::string(text);
  // Testing keepLog_ first saves building the string when it would not be logged.
  if (keepLog_) note(std::string("label ") + LabelName(label) + " " + std::string(text));
}

void RecordingScreen::setFieldPicture(int x, int y, int index) {
  pictures[static_cast<std::size_t>(FieldIndex(x, y))] = index;
  if (keepLog_) note("picture " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(index));
}

void RecordingScreen::armBoard() {
  // Every entry is armed, whatever its field holds; disarmField then clears them singly.
  armed.fill(true);
  rulesShown = false;
  note("arm");
}

void RecordingScreen::disarmField(int x, int y) {
  armed[static_cast<std::size_t>(FieldIndex(x, y))] = false;
  if (keepLog_) note("disarm " + std::to_string(x) + " " + std::to_string(y));
}

void RecordingScreen::disarmBoard() {
  armed.fill(false);
  note("disarmBoard");
}

void RecordingScreen::hideRules() {
  rulesShown = false;
  note("hideRules");
}

void RecordingScreen::setClock(bool on) {
  clockOn = on;
  note(on ? "clock on" : "clock off");
}

void RecordingScreen::ShowPanel(int left, int top, std::string_view text) {
  if (keepLog_) note("panel " + std::to_string(left) + " " + std::to_string(top) + " " + std::string(text));
}

void RecordingScreen::playCue(std::string_view name) {
  if (keepLog_) note("cue " + std::string(name));
}

// Returns at once with whatever typedName holds, so it must be set before the call.
std::string RecordingScreen::showNameWindow() {
  ++nameWindows;
  note("nameWindow");
  return typedName;
}

void RecordingScreen::showSummaryWindow() {
  ++summaries;
  note("summary");
}

void RecordingScreen::Hiscore(bool save) {
  // Noted before the callback runs, so anything that logs follows this entry; with onHiscore
  // unset, the note is all that happens.
  note(save ? "hiscore save" : "hiscore load");
  if (onHiscore) onHiscore(save);
}

}  // namespace zaf
