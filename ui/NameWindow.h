// The name window: asks a new record holder's name, over the score the game made.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Form.h"
#include "FrontEnd.h"

namespace zaf::ui {

extern const FormDesc NameWindowDesc;

// The name window's controls, lowest first, as its form table lists them.
enum class NameControl : std::uint8_t { Background, Ok, Score, Prompt, NameBox };

class NameWindow final : public Form {
 public:
  NameWindow(FrontEnd& frontEnd, ErrorBoxes& errors);

  // Shows the score and asks the name, modally, the name box holding the last name typed,
  // all selected so that typing replaces it; then runs when the window has closed, however
  // that happened.
  void show(std::int32_t score, std::function<void()> then);
  // What the name box holds (UTF-8). It keeps it for the next record of the run.
  const std::string& name() const { return editText(); }

  // Enter and Escape close the window as its OK button does: the name is kept either way.
  void keyPress(Key key) override;

  // The score, the prompt, the name box (the keyboard's) and the OK button.
  AccessNode describe() const override;
  bool activate(int id) override;

  const Control& control(NameControl id) const { return Form::control(static_cast<std::size_t>(id)); }

 private:
  Control& at(NameControl id) { return Form::control(static_cast<std::size_t>(id)); }
  void okClick();
};

}  // namespace zaf::ui
