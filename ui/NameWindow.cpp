// The name window: the score, a prompt and the box for the name.
#include "NameWindow.h"

namespace zaf::ui {

NameWindow::NameWindow(FrontEnd& frontEnd, ErrorBoxes& errors) : Form(NameWindowDesc, frontEnd, errors) {
  bind(at(NameControl::Ok), &NameWindow::okClick);
}

void NameWindow::show(std::int32_t score, std::function<void()> then) {
  showModal(std::move(then));
  focusEdit();
  setText(at(NameControl::Score), std::to_string(score));
}

void NameWindow::okClick() { close(); }

void NameWindow::keyPress(Key key) {
  if (key == Key::Enter || key == Key::Escape) close();
}

}  // namespace zaf::ui
