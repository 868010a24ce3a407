// Taking the display over at start and giving it back at the end.
#include "DisplaySession.h"

#include <exception>

#include "Form.h"

namespace zaf::ui {

void DisplaySession::begin(bool windowed) {
  if (windowed) return;
  try {
    display_.SaveDesktopIcons();
  } catch (const std::exception& e) {
    // An older run's positions stay in the store; switching now could scatter the icons
    // with nothing to put them back from.
    errors_.report(ErrorText(e.what()));
    return;
  }
  iconsSaved_ = true;
  Run(errors_, [this] {
    original_ = display_.RecordMode();
    modeRecorded_ = true;
    display_.SetDisplayMode(1024, 768, 70);
  });
}

void DisplaySession::end() {
  if (modeRecorded_) {
    Run(errors_, [this] { display_.SetDisplayMode(original_.OrigWidth, original_.OrigHeight, original_.OrigRefresh); });
  }
  if (iconsSaved_) Run(errors_, [this] { display_.RestoreDesktopIcons(); });
  modeRecorded_ = iconsSaved_ = false;
}

}  // namespace zaf::ui
