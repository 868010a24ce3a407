// The Qt front end: the three windows on the screen, the two timers, the cues and the
// error box, for the window layer's forms.
#pragma once

#include <QRect>
#include <QStringList>
#include <QTimer>
#include <array>
#include <memory>

#include "FormWindow.h"
#include "FrontEnd.h"
#include "Program.h"
#include "Sound.h"

namespace zaf::ui::qt {

class QtFrontEnd final : public FrontEnd {
 public:
  explicit QtFrontEnd(Sound::Factory sound = Sound::ModuleFactory());
  ~QtFrontEnd() override;

  // Makes the main window of the program and starts the program, which places and shows
  // it. A test may give the window's geometry, which then holds wherever the program puts
  // the window.
  void start(Program& program, QRect geometry = {});

  // The window of a form; a small window only once it has been shown.
  FormWindow* window(const Form& form) const;
  FormWindow& mainWindow() const { return *main_; }
  Sound& sound() { return sound_; }
  // The timers as Qt runs them; a test may hold their ticks back and tick by hand.
  QTimer& qtTimer(TimerId timer) { return timers_[static_cast<std::size_t>(timer)]; }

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
  FormWindow* smallWindow(Form& form);
  void connectKeys(FormWindow& window);
  void showErrors();

  Program* program_ = nullptr;
  std::unique_ptr<FormWindow> main_;
  FormWindow* name_ = nullptr;     // children of the main window
  FormWindow* summary_ = nullptr;
  zaf::art::TileLook look_ = zaf::art::TileLook::Catalogue;
  std::array<QTimer, 2> timers_;
  Sound sound_;
  QRect forced_;          // a test's geometry for the main window
  QStringList errors_;    // waiting for the event in hand to be done
  bool showingErrors_ = false;
  bool quitting_ = false;
  bool followsScreen_ = false;  // a full-screen window follows its screen's changes
};

// The error box: caption "Zafirella", the error icon, one OK button, plain text; modal
// until the player closes it.
void ShowErrorBox(const QString& text) noexcept;

}  // namespace zaf::ui::qt
