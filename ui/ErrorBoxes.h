// The error boxes of one run: a failure is shown once the event in hand is done (so a
// window being shown appears first), one box after another; one reported while a box is
// open waits for it. The front end only shows a box.
#pragma once

#include <deque>
#include <functional>
#include <string>

namespace zaf::ui {

class FrontEnd;

class ErrorBoxes {
 public:
  explicit ErrorBoxes(FrontEnd& frontEnd) : frontEnd_(frontEnd) {}
  ErrorBoxes(const ErrorBoxes&) = delete;
  ErrorBoxes& operator=(const ErrorBoxes&) = delete;

  // text is what the box shows (ErrorText of the message).
  void report(std::string text);
  // The program ends: the boxes still waiting are shown now, then done runs (at once when
  // none waits).
  void drain(std::function<void()> done);

  bool open() const { return open_; }

 private:
  void showNext();

  FrontEnd& frontEnd_;
  std::deque<std::string> waiting_;
  std::function<void()> drained_;
  bool open_ = false;
  bool posted_ = false;
};

}  // namespace zaf::ui
