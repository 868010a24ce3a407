// The error boxes' queue.
#include "ErrorBoxes.h"

#include "FrontEnd.h"

namespace zaf::ui {

void ErrorBoxes::report(std::string text) {
  waiting_.push_back(std::move(text));
  if (open_ || posted_ || drained_) return;
  posted_ = true;
  frontEnd_.post([this] {
    posted_ = false;
    showNext();
  });
}

void ErrorBoxes::drain(std::function<void()> done) {
  drained_ = std::move(done);
  showNext();
}

void ErrorBoxes::showNext() {
  if (open_) return;
  if (waiting_.empty()) {
    if (auto done = std::move(drained_)) {
      drained_ = nullptr;
      done();
    }
    return;
  }
  open_ = true;
  std::string text = std::move(waiting_.front());
  waiting_.pop_front();
  // A front end may show the box modally and call back before it returns, or later.
  frontEnd_.showErrorBox(text, [this] {
    open_ = false;
    showNext();
  });
}

}  // namespace zaf::ui
