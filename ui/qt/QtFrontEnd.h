// The Qt front end: the three windows on the screen, the two timers, the cues and the
// error box, for the window layer's forms.
#pragma once

#include <QRect>
#include <QTimer>
#include <array>
#include <memory>

#include "Sound.h"
#include "FormWindow.h"
#include "FrontEnd.h"
#include "Program.h"

namespace zaf::ui::qt {

class QtFrontEnd final : public FrontEnd {
 public:
  explicit QtFrontEnd(Sound::Factory sound = Sound::ModuleFactory());
  ~QtFrontEnd() override;

  // Makes the windows of the program's forms and shows the main one: filling the screen,
  // or at its design size when start-up stopped at the icon save. A test may give the
  // window's geometry instead.
  void start(Program& program, QRect geometry = {});

  // The window of a form; a small window only once it has been shown.
  FormWindow* window(const Form& form) const;
  // F11: the main window between filling the screen and an ordinary window. The display
  // mode stays as it is either way.
  void toggleFullScreen();
  FormWindow& mainWindow() const { return *main_; }
  Sound& sound() { return sound_; }
  // The timers as Qt runs them; a test may hold their ticks back and tick by hand.
  QTimer& qtTimer(TimerId timer) { return timers_[static_cast<std::size_t>(timer)]; }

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
  FormWindow* smallWindow(Form& form);

  Program* program_ = nullptr;
  std::unique_ptr<FormWindow> main_;
  FormWindow* name_ = nullptr;     // children of the main window
  FormWindow* summary_ = nullptr;
  zaf::art::TileLook look_ = zaf::art::TileLook::Catalogue;
  std::array<QTimer, 2> timers_;
  Sound sound_;
  QRect windowed_;  // where the ordinary window was, for F11
  bool closing_ = false;  // the main window's close handler runs
};

// The error box: caption "Zafirella", the error icon, one OK button, plain text; modal
// until the player closes it.
void ShowErrorBox(const QString& text) noexcept;

}  // namespace zaf::ui::qt
