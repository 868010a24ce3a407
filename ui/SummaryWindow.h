// The summary window TForm3: what the game that just ended amounted to.
#pragma once

#include <functional>

#include "Board.h"
#include "Form.h"
#include "FrontEnd.h"

namespace zaf::ui {

extern const FormDesc Form3Desc;

class TForm3 final : public Form {
 public:
  explicit TForm3(FrontEnd& frontEnd);

  // Shows the counters of the game that ended, modally; then runs when it has closed.
  void ShowModal(const zaf::Totals& totals, std::function<void()> then = {});

  void FormActivate();
  void Image7Click();
  // Enter, Escape and Space close the window as its OK button does.
  void keyPress(Key key) override;

  Control& lblCash;
  Control& lblNumZsak;
  Control& lblMoney;
  Control& lblNumPenz;
  Control& lblBone;
  Control& lblNumCsonti;
  Control& lblStep;
  Control& lblNumStep;
  Control& lblClock;
  Control& lblNumTime;
  Control& Label1;  // the score
  Control& Image7;  // OK

 private:
  zaf::Totals totals_;
};

}  // namespace zaf::ui
