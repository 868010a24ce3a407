// The Win32 front end: the three windows on the screen, the two timers, the cues and the
// error box, for the window layer's forms.
#pragma once

#include "Win32.h"

#include <array>
#include <deque>
#include <memory>
#include <optional>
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

  // Makes the windows of the program's forms and starts the program, which places and shows
  // the main one. A test may give the main window's outer edges, which then hold wherever
  // the program puts it.
  void start(Program& program, std::optional<RECT> bounds = {});
  // Dispatches messages until the main window has gone; the program's exit code.
  int run();

  FormWindow* window(const Form& form) const;
  FormWindow& mainWindow() const { return *main_; }
  bool fullScreen() const { return fullScreen_; }

  void invalidate(const Form& form, const Rect& area) override;
  void startTimer(TimerId timer, int milliseconds) override;
  void stopTimer(TimerId timer) override;
  void playCue(Cue cue) override;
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
  bool mainMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void showErrors();
  HWND top() const;

  HINSTANCE instance_;
  Pictures pictures_;
  Program* program_ = nullptr;
  std::unique_ptr<FormWindow> main_, name_, summary_;
  std::vector<FormWindow*> modal_;  // shown now, the top one last
  std::array<int, 2> timers_{};     // intervals of the running timers, 0 when stopped
  std::deque<std::wstring> errors_; // waiting for the event in hand to be done
  bool showingErrors_ = false;
  bool fullScreen_ = false;
  std::optional<RECT> forced_;      // a test's outer edges for the main window
  bool endingSession_ = false;
};

}  // namespace zaf::ui::win32
