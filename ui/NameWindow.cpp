// The name window: the score, a prompt and the box for the name.
#include "NameWindow.h"

namespace zaf::ui {

NameWindow::NameWindow(FrontEnd& frontEnd, ErrorBoxes& errors) : Form(NameWindowDesc, frontEnd, errors) {
  bind(at(NameControl::Ok), &NameWindow::okClick);
}

void NameWindow::show(std::int32_t score, std::function<void()> then) {
  showModal(std::move(then));
  focusEdit();
  // A score of 1250 becomes the label "1250"; describe() reads it back from there, so no separate
  // copy of the number is kept.
  setText(at(NameControl::Score), std::to_string(score));
}

void NameWindow::okClick() { close(); }

AccessNode NameWindow::describe() const {
  AccessNode window = Form::describe();
  const auto node = [&](NameControl c, Role role, std::string name) {
    window.children.push_back(MakeNode(static_cast<int>(c), role, std::move(name), control(c).rect));
    // The pointer goes into the children vector, and the next push_back may move its elements.
    // Finish with each node before calling this again, as the box below does.
    return &window.children.back();
  };
  node(NameControl::Score, Role::Text,
       i18n::Format(i18n::tr(i18n::N_("Pontszám: %s")), {control(NameControl::Score).text}));
  AccessNode* box = node(NameControl::NameBox, Role::EditBox, control(NameControl::Prompt).text);
  box->value = editText();
  box->focused = true;
  node(NameControl::Ok, Role::Button, i18n::tr(i18n::N_("Rendben")))->activatable = true;
  return window;
}

bool NameWindow::activate(int id) {
  if (id != static_cast<int>(NameControl::Ok)) return false;
  run([this] { okClick(); });
  return true;
}

void NameWindow::keyPress(Key key) {
  // These are the same two keys that NameBoxHandsOn lets through from the name box, so keep both
  // places in step.
  if (key == Key::Enter || key == Key::Escape) close();
}

}  // namespace zaf::ui
