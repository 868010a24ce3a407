// The summary window: what the game that just ended amounted to, by kind of find.
#pragma once

#include <functional>

#include "Board.h"
#include "Form.h"
#include "FrontEnd.h"

namespace zaf::ui {

extern const FormDesc SummaryWindowDesc;

class SummaryWindow final : public Form {
 public:
  explicit SummaryWindow(FrontEnd& frontEnd);

  // Shows the counters of the game that ended, modally; then runs when it has closed.
  void show(const zaf::Totals& totals, std::function<void()> then = {});

  // Enter, Escape and Space close the window as its OK button does.
  void keyPress(Key key) override;

  const Control& okButton() const { return okButton_; }
  const Control& score() const { return score_; }
  const Control& stepsCount() const { return stepsCount_; }

 private:
  void okClick();

  Control& treasureSum_;
  Control& treasureCount_;
  Control& moneySum_;
  Control& moneyCount_;
  Control& boneSum_;
  Control& boneCount_;
  Control& stepsSum_;
  Control& stepsCount_;
  Control& clockSum_;
  Control& clockCount_;
  Control& score_;
  Control& okButton_;
};

}  // namespace zaf::ui
