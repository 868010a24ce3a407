// The browser's front end: the three windows on one canvas that fills the page, the timers,
// the cues, the error box and the name's <input>, all owned by the page's shell
// (zafirella.js). Where a window lies and how it scales is the window layer's (Fit, Shell);
// this side carries it out in the canvas's device pixels and forwards the player's input.
#pragma once

#include <array>
#include <string>

#include "Fit.h"
#include "FrontEnd.h"
#include "Program.h"

namespace zaf::ui::web {

class WebFrontEnd final : public FrontEnd {
 public:
  // The program whose windows this front end shows; set once, before any of its events.
  void attach(Program& program) { program_ = &program; }
  // The canvas now holds width x height device pixels: the page is the screen, and the main
  // window fills it.
  void resize(int width, int height);

  // A pointer at device pixel (x, y): 0 press, 1 release, 2 move. The main window takes
  // nothing while a small window is open, and a small window only what lands on it.
  void pointer(int kind, double x, double y, bool doubleClick);
  // Repaints the device pixels of area: the main window, the margins in its colour, and the
  // small window open over it.
  void paint(const PixelRect& area);
  // The window that keys go to: the small window open, else the main window.
  Form& keyWindow();

  void invalidate(const Form& form, const Rect& area) override;
  void startTimer(TimerId timer, int milliseconds) override;
  void stopTimer(TimerId timer) override;
  void playCue(Cue cue) override;
  void prepareCues() override;
  Desk desk() const override;
  PixelRect mainClient() const override;
  void placeMain(const Placement& placement) override;
  void showModal(Form& form, const PixelRect& client) override;
  void hide(Form& form) override;
  void showError(const std::string& text) override;
  std::string editText(const Form& form, const Control& edit) const override;
  void focusEdit(Form& form, const Control& edit) override;
  void quit() override;

 private:
  // A window on the canvas: where it lies and its fit there.
  struct Shown {
    const Form* form = nullptr;
    PixelRect client;
    Fit fit;
  };
  Shown* shown(const Form& form);
  Shown* modal();
  void placeNameBox(const Shown& window);

  Program* program_ = nullptr;
  int width_ = 1, height_ = 1;
  Shown main_;
  std::array<Shown, 2> small_{};  // the name and the summary window
  bool placed_ = false;
};

}  // namespace zaf::ui::web
