// The Qt front end: the windows of the program's forms on the screen, the two timers, the
// cues, the error box and the event loop's posted jobs.
#pragma once

#include <QRect>
#include <QTimer>
#include <array>
#include <memory>
#include <vector>

#include "FormWindow.h"
#include "FrontEnd.h"
#include "Program.h"
#include "Sound.h"

namespace zaf::ui::qt {

class QtFrontEnd final : public FrontEnd {
 public:
  explicit QtFrontEnd(Sound::Factory sound = Sound::ModuleFactory());
  ~QtFrontEnd() override;

  // Starts the program, which makes, places and shows its main window.
  void start(Program& program);

  FormWindow& mainWindow() const { return *main_; }
  // The window of a form, once it has been made; nullptr before.
  FormWindow* window(const Form& form) const;
  Sound& sound() { return sound_; }
  // The timers as Qt runs them; a test may hold their ticks back and tick by hand.
  QTimer& qtTimer(TimerId timer) { return timers_[static_cast<std::size_t>(timer)]; }

  void makeWindow(Form& form, WindowRole role) override;
  void startTimer(TimerId timer, int milliseconds) override;
  void stopTimer(TimerId timer) override;
  void playCue(Cue cue) override;
  void prepareCues() override;
  Desk desk() const override;
  PixelRect mainClient() const override;
  void placeMain(const Placement& placement) override;
  void post(std::function<void()> job) override;
  void showErrorBox(const std::string& text, std::function<void()> closed) override;
  void quit() override;

 private:
  void connectKeys(FormWindow& window);

  Program* program_ = nullptr;
  std::unique_ptr<FormWindow> main_;
  std::vector<FormWindow*> small_;  // children of the main window
  std::array<QTimer, 2> timers_;
  Sound sound_;
  bool followsScreen_ = false;  // a full-screen window follows its screen's changes
};

// The error box: caption "Zafirella", the error icon, one OK button, plain text; modal
// until the player closes it.
void ShowErrorBox(const QString& text) noexcept;

}  // namespace zaf::ui::qt
