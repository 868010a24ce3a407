// The name window: the score, a prompt and the edit box for the name.
#include "uHisco.h"

namespace zaf::ui {

TForm2::TForm2(FrontEnd& frontEnd)
    : Form(Form2Desc, frontEnd), Image2(find("Image2")), Label1(find("Label1")), Edit1(find("Edit1")) {
  bind(Image2, &TForm2::Image2Click);
}

void TForm2::ShowModal(std::int32_t score, std::function<void()> then) {
  score_ = score;
  showModal(std::move(then));
  FormShow();
}

void TForm2::FormShow() {
  // Typing replaces the name offered from the previous record.
  frontEnd_.focusEdit(*this, Edit1);
  setText(Label1, std::to_string(score_));
}

std::string TForm2::name() const { return frontEnd_.editText(*this, Edit1); }

void TForm2::Image2Click() { close(); }

void TForm2::keyPress(Key key) {
  if (key == Key::Enter || key == Key::Escape) close();
}

}  // namespace zaf::ui
