// The rules' display calls, each on the main window's control that shows it.
#include "RulesDisplay.h"

#include "MainWindow.h"

namespace zaf::ui {

void RulesDisplay::setReadout(zaf::Readout which, std::string_view text) {
  MainWindow& w = window_;
  switch (which) {
    case zaf::Readout::TreasureValue: w.setLabel(w.treasureValue_, text); break;
    case zaf::Readout::Score: w.setLabel(w.total_, text); break;
    case zaf::Readout::BagsLeft: w.setLabel(w.bagsLeft_, text); break;
    case zaf::Readout::Gain: w.setLabel(w.lastGain_, text); break;
  }
}

void RulesDisplay::setFieldPicture(int x, int y, int index) { window_.setFieldPicture(x, y, index); }
void RulesDisplay::armBoard() { window_.armBoard(); }
void RulesDisplay::disarmBoard() { window_.disarmBoard(); }
void RulesDisplay::hideRules() { window_.hideRules(); }
void RulesDisplay::setClock(bool on) { window_.setTimer(TimerId::GameClock, on); }
// Beside the field's view, as the pop-up is placed for any view's edges.
void RulesDisplay::showGain(int x, int y, std::string_view text) { window_.showGain(FieldLeft(x), FieldTop(y), text); }
void RulesDisplay::playCue(zaf::Cue cue) { window_.playCue(cue); }

}  // namespace zaf::ui
