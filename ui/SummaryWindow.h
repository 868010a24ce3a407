// The summary window: what the game that just ended amounted to, by kind of find.
#pragma once

#include <functional>

#include "Board.h"
#include "Form.h"
#include "FrontEnd.h"

namespace zaf::ui {

extern const FormDesc SummaryWindowDesc;

// The summary window's controls, lowest first, as its form table lists them.
enum class SummaryControl : std::uint8_t {
  Background, TreasureIcon, MoneyIcon, BoneIcon, StepIcon, ClockIcon,
  TreasureSum, MoneySum, BoneSum, StepSum, ClockSum,
  Ok, Score,
  TreasureCount, MoneyCount, BoneCount, StepCount, ClockCount,
};

class SummaryWindow final : public Form {
 public:
  SummaryWindow(FrontEnd& frontEnd, ErrorBoxes& errors);

  // Shows the counters of the game that ended, modally; then runs when it has closed.
  void show(const zaf::Totals& totals, std::function<void()> then = {});

  // Enter, Escape and Space close the window as its OK button does.
  void keyPress(Key key) override;

  // Each kind of find with its count and amount, the score and the OK button (the keyboard's).
  AccessNode describe() const override;
  bool activate(int id) override;

  const Control& control(SummaryControl id) const { return Form::control(static_cast<std::size_t>(id)); }

 private:
  Control& at(SummaryControl id) { return Form::control(static_cast<std::size_t>(id)); }
  void okClick();
};

}  // namespace zaf::ui
