// The browser's front end: the three windows on one canvas, the timers, the cues, the error
// box and the name's <input>, all owned by the page's shell (zafirella.js); this side only
// forwards what the window layer asks.
#pragma once

#include <string>

#include "FrontEnd.h"
#include "Program.h"

namespace zaf::ui::web {

// The windows as the shell names them.
enum class Window : int { Main = 1, Name = 2, Summary = 3 };

class WebFrontEnd final : public FrontEnd {
 public:
  // The program whose windows this front end shows; set once, before any of its events.
  void attach(Program& program) { program_ = &program; }
  // The form the shell calls by number; nullptr for a number it does not know.
  Form* form(int window) const;

  void invalidate(const Form& form, const Rect& area) override;
  void startTimer(TimerId timer, int milliseconds) override;
  void stopTimer(TimerId timer) override;
  void playCue(Cue cue) override;
  void prepareCues() override;
  void showModal(Form& form) override;
  void hide(Form& form) override;
  void showError(const std::string& text) override;
  std::string editText(const Form& form, const Control& edit) const override;
  void focusEdit(Form& form, const Control& edit) override;
  void closeMain() override;

 private:
  int number(const Form& form) const;

  Program* program_ = nullptr;
  bool closed_ = false;
};

}  // namespace zaf::ui::web
