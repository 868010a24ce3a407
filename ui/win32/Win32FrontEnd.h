// The Win32 front end: the three windows on the screen, the two timers, the cues and the
// error box, for the window layer's forms.
#pragma once

#include "Win32.h"

#include <deque>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "FormWindow.h"
#include "FrontEnd.h"
#include "Pictures.h"
#include "Program.h"

namespace zaf::ui::win32 {

class Win32FrontEnd final : public FrontEnd {
 public:
  // instance: the module whose resources hold the pictures, cues and icon.
  explicit Win32FrontEnd(HINSTANCE instance);
  ~Win32FrontEnd() override;
  Win32FrontEnd(const Win32FrontEnd&) = delete;
  Win32FrontEnd& operator=(const Win32FrontEnd&) = delete;

  // Starts the program, which makes, places and shows its main window.
  void start(Program& program);
  // Dispatches messages until the main window has gone; the program's exit code.
  int run();

  FormWindow& mainWindow() const { return *main_; }
  // The window of a form, once it has been made; nullptr before.
  FormWindow* window(const Form& form) const;
  bool fullScreen() const { return fullScreen_; }

  void makeWindow(Form& form, WindowRole role) override;
  void startTimer(TimerId timer, int milliseconds) override;
  void stopTimer(TimerId timer) override;
  void playCue(Cue cue) override;
  Desk desk() const override;
  PixelRect mainClient() const override;
  void placeMain(const Placement& placement) override;
  void post(std::function<void()> job) override;
  void showErrorBox(const std::string& text, std::function<void()> closed) override;
  void quit() override;

 private:
  bool mainMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void connectKeys(FormWindow& window);
  // A screen reader asked one window: every form follows its description from now on.
  void readerAsked();
  void runPosted();
  HWND top() const;

  HINSTANCE instance_;
  Pictures pictures_;
  Program* program_ = nullptr;
  std::unique_ptr<FormWindow> main_;
  std::vector<std::unique_ptr<FormWindow>> small_;
  std::vector<FormWindow*> modal_;  // shown now, the top one last
  std::deque<std::function<void()>> posted_;
  bool fullScreen_ = false;
  bool endingSession_ = false;
  bool readerAsked_ = false;
};

}  // namespace zaf::ui::win32
