// What the rules show, shown on the main window: the read-outs, the fields' pictures, the
// board armed or not, the clock, the gain pop-up and the cues (through the sound switch).
#pragma once

#include "Screen.h"

namespace zaf::ui {

class MainWindow;

class RulesDisplay final : public zaf::Screen {
 public:
  explicit RulesDisplay(MainWindow& window) : window_(window) {}

  void setReadout(zaf::Readout which, std::string_view text) override;
  void setFieldPicture(int x, int y, int index) override;
  void armBoard() override;
  void disarmBoard() override;
  void hideRules() override;
  void setClock(bool on) override;
  void showGain(int x, int y, std::string_view text) override;
  void playCue(zaf::Cue cue) override;

 private:
  MainWindow& window_;
};

}  // namespace zaf::ui
