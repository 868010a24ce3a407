// The name window: the score, a prompt and the box for the name.
#include "NameWindow.h"

namespace zaf::ui {

NameWindow::NameWindow(FrontEnd& frontEnd)
    : Form(NameWindowDesc, frontEnd), okButton_(find("Image2")), score_(find("Label1")), nameBox_(find("Edit1")) {
  bind(okButton_, &NameWindow::okClick);
}

void NameWindow::show(std::int32_t score, std::function<void()> then) {
  showModal(std::move(then));
  frontEnd_.focusEdit(*this, nameBox_);
  setText(score_, std::to_string(score));
}

std::string NameWindow::name() const { return frontEnd_.editText(*this, nameBox_); }

void NameWindow::okClick() { close(); }

void NameWindow::keyPress(Key key) {
  if (key == Key::Enter || key == Key::Escape) close();
}

}  // namespace zaf::ui
