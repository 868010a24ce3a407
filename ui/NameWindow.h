// The name window: asks a new record holder's name, over the score the game made.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Form.h"
#include "FrontEnd.h"

namespace zaf::ui {

extern const FormDesc NameWindowDesc;

class NameWindow final : public Form {
 public:
  explicit NameWindow(FrontEnd& frontEnd);

  // Shows the score and asks the name, modally, the name box holding the last name typed,
  // all selected so that typing replaces it; then runs when the window has closed, however
  // that happened.
  void show(std::int32_t score, std::function<void()> then);
  // What the name box holds (UTF-8). It keeps it for the next record of the run.
  std::string name() const;

  // Enter and Escape close the window as its OK button does: the name is kept either way.
  void keyPress(Key key) override;

  const Control& okButton() const { return okButton_; }
  const Control& scoreLabel() const { return score_; }
  const Control& nameBox() const { return nameBox_; }

 private:
  void okClick();

  Control& okButton_;
  Control& score_;
  Control& nameBox_;
};

}  // namespace zaf::ui
